#include "engine/render/GlDevice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <epoxy/gl.h>
#include <stb_image_write.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/GlGlyphAtlas.h"
#include "engine/render/GlShader.h"
#include "engine/render/GlSpriteBatch.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/GlUiPainter.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vLightPos = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform vec2 uTexScale;
uniform int uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform float uAmbient;
uniform sampler2DShadow uShadow;
uniform int uShadows;
uniform float uShadowStrength;
uniform float uShadowTexel;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTex, vUv * uTexScale);
    if (uUnlit == 1) {
        fragColor = vec4(base.rgb + uEmission, base.a);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 hemi = n.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, n.y) : mix(uSkyHorizon, uSkyBottom, -n.y);
    vec3 ambient = hemi * uAmbient;
    float ndl = max(dot(n, -uLightDir), 0.0);
    float lit = 1.0;
    if (uShadows == 1) {
        vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
        if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
            float bias = max(0.0025 * (1.0 - ndl), 0.0006);
            lit = 0.0;
            for (int y = -1; y <= 1; y += 2)
                for (int x = -1; x <= 1; x += 2)
                    lit += texture(uShadow, vec3(p.xy + vec2(x, y) * 0.5 * uShadowTexel, p.z - bias));
            lit *= 0.25;
        }
    }
    float visibility = 1.0 - uShadowStrength * (1.0 - lit);
    vec3 color = base.rgb * (ambient + uLightColor * ndl * visibility) + uEmission;
    fragColor = vec4(color, base.a);
}
)";

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float y = clamp(dir.y, -1.0, 1.0);
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, uExponent))
                      : mix(uHorizon, uBottom, pow(-y, uExponent));
    fragColor = vec4(c, 1.0);
}
)";

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

void SetVec3(GLuint program, const char* name, const glm::vec3& v) {
    glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v));
}

// Orthographic, left-handed (z forward): maps the box to the GL clip cube.
glm::mat4 OrthoLH(glm::vec3 mn, glm::vec3 mx) {
    glm::mat4 m(1.0f);
    m[0][0] = 2.0f / (mx.x - mn.x);
    m[1][1] = 2.0f / (mx.y - mn.y);
    m[2][2] = 2.0f / (mx.z - mn.z);
    m[3][0] = -(mx.x + mn.x) / (mx.x - mn.x);
    m[3][1] = -(mx.y + mn.y) / (mx.y - mn.y);
    m[3][2] = -(mx.z + mn.z) / (mx.z - mn.z);
    return m;
}

}  // namespace

GlDevice::GlDevice() = default;

GlDevice::~GlDevice() {
    ui_.reset();
    atlases_.reset();
    batch_.reset();
    textures_.reset();
    for (auto& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (shadowFbo_ != 0)
        glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_ != 0)
        glDeleteTextures(1, &shadowTexture_);
    if (skyVao_ != 0)
        glDeleteVertexArrays(1, &skyVao_);
    for (GLuint p : {litProgram_, shadowProgram_, skyProgram_})
        if (p != 0)
            glDeleteProgram(p);
}

std::unique_ptr<GlDevice> GlDevice::Create(std::string& error) {
    std::unique_ptr<GlDevice> device(new GlDevice());
    if (!device->Init(error))
        return nullptr;
    return device;
}

bool GlDevice::Init(std::string& error) {
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the context offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    std::string e;
    litProgram_ = CompileGlProgram(kLitVertex, kLitFragment, e);
    if (litProgram_ == 0) {
        error = "lit shader: " + e;
        return false;
    }
    shadowProgram_ = CompileGlProgram(kShadowVertex, kShadowFragment, e);
    if (shadowProgram_ == 0) {
        error = "shadow shader: " + e;
        return false;
    }
    skyProgram_ = CompileGlProgram(kSkyVertex, kSkyFragment, e);
    if (skyProgram_ == 0) {
        error = "sky shader: " + e;
        return false;
    }
    glGenVertexArrays(1, &skyVao_);

    for (int shape = 0; shape <= static_cast<int>(PrimitiveMesh::Plane); ++shape) {
        const MeshData& data = MeshData::Primitive(static_cast<PrimitiveMesh>(shape));
        MeshBuffers b;
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ebo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glBindVertexArray(0);
        b.indexCount = static_cast<int>(data.indices.size());
        meshes_.push_back(b);
    }

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }

    textures_ = std::make_unique<GlTextureCache>();
    batch_ = std::make_unique<GlSpriteBatch>();
    if (!batch_->ok()) {
        error = "sprite shader failed";
        return false;
    }
    atlases_ = std::make_unique<GlGlyphAtlasSet>();
    ui_ = std::make_unique<GlUiPainter>(*batch_, *textures_, *atlases_);
    return true;
}

void GlDevice::DrawFrame(Renderer& renderer) {
    World& world = renderer.world();
    stats_ = RenderStats{};
    batch_->ResetStats();
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    target_ = static_cast<std::uint32_t>(target);
    glm::ivec2 size = world.screenSize();
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_CULL_FACE);

    std::vector<Camera*> cameras = Camera::AllCameras(world);
    if (cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    bool first = true;
    for (Camera* camera : cameras) {
        DrawCamera(renderer, *camera, first);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, size.x, size.y);
        first = false;
        ++stats_.cameras;
    }

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glm::mat4 screen = OrthoLH({0.0f, 0.0f, -1.0f},
                               {static_cast<float>(size.x), static_cast<float>(size.y), 1.0f});
    batch_->Begin(screen);
    ui_->DrawCanvases(world);
    if (!overlay_.empty()) {
        float px = std::max(14.0f, static_cast<float>(size.y) / 48.0f);
        ui_->DrawOverlay(world, overlay_, {px * 0.5f, static_cast<float>(size.y) - px * 0.5f}, px);
    }
    batch_->Flush();
    glDisable(GL_BLEND);
    stats_.batchDraws = batch_->drawCalls();
}

void GlDevice::DrawCamera(Renderer& renderer, const Camera& camera, bool first) {
    glm::mat4 lightViewProj(1.0f);
    bool shadowed = RenderShadowMap(renderer, camera, lightViewProj);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glm::ivec2 size = renderer.world().screenSize();
    glViewport(0, 0, size.x, size.y);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    if (first) {
        const Color& bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawSky(renderer, camera);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    DrawMeshes(renderer, camera, shadowed, lightViewProj);
    glDisable(GL_CULL_FACE);
    DrawTransparent(renderer, camera);
}

bool GlDevice::RenderShadowMap(Renderer& renderer, const Camera& camera, glm::mat4& lightViewProj) {
    Light* light = renderer.ActiveLight();
    if (light == nullptr || !light->shadows || light->shadowStrength <= 0.0f)
        return false;

    glm::mat4 lightView = glm::inverse(glm::mat4_cast(light->transform().rotation()));
    glm::vec3 camPos = camera.transform().position();
    const float maxDistance = light->shadowDistance;
    glm::vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    std::vector<MeshRenderer*> visible;
    renderer.CollectMeshes(camera, visible);
    std::vector<std::pair<MeshRenderer*, glm::mat4>> casters;
    for (MeshRenderer* m : visible) {
        // Planes are grounds: they take shadows, and casting would only stretch the map.
        if (!m->castShadows || m->mesh == PrimitiveMesh::Plane)
            continue;
        glm::mat4 model = m->transform().localToWorldMatrix();
        glm::vec3 centre(model[3]);
        if (glm::distance(centre, camPos) > maxDistance)
            continue;
        const MeshData& data = MeshData::Primitive(m->mesh);
        for (int c = 0; c < 8; ++c) {
            glm::vec3 corner((c & 1) ? data.boundsMax.x : data.boundsMin.x,
                             (c & 2) ? data.boundsMax.y : data.boundsMin.y,
                             (c & 4) ? data.boundsMax.z : data.boundsMin.z);
            glm::vec3 ls(lightView * model * glm::vec4(corner, 1.0f));
            mn = glm::min(mn, ls);
            mx = glm::max(mx, ls);
        }
        casters.emplace_back(m, model);
    }
    if (casters.empty())
        return false;
    mn -= glm::vec3(0.5f, 0.5f, 1.0f);
    mx += glm::vec3(0.5f, 0.5f, 200.0f);  // receivers lie beyond the casters
    lightViewProj = OrthoLH(mn, mx) * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(glGetUniformLocation(shadowProgram_, "uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj));
    GLint uModel = glGetUniformLocation(shadowProgram_, "uModel");
    for (auto& [m, model] : casters) {
        const MeshBuffers& b = meshes_[static_cast<std::size_t>(m->mesh)];
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
        glBindVertexArray(b.vao);
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.shadowDraws;
        ++stats_.shadowCasters;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void GlDevice::DrawSky(Renderer& renderer, const Camera& camera) {
    SkyMaterial* sky = renderer.ActiveSky();
    if (sky == nullptr)
        return;
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(skyProgram_);
    glm::mat4 inv = glm::inverse(camera.ViewProjectionMatrix());
    glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInvViewProj"), 1, GL_FALSE,
                       glm::value_ptr(inv));
    SetVec3(skyProgram_, "uTop", Rgb(sky->topColor));
    SetVec3(skyProgram_, "uHorizon", Rgb(sky->horizonColor));
    SetVec3(skyProgram_, "uBottom", Rgb(sky->bottomColor));
    glUniform1f(glGetUniformLocation(skyProgram_, "uExponent"),
                sky->exponent > 0.0f ? sky->exponent : 1.0f);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.skyDraws;
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void GlDevice::DrawMeshes(Renderer& renderer, const Camera& camera, bool shadowed,
                          const glm::mat4& lightViewProj) {
    World& world = renderer.world();
    std::vector<MeshRenderer*> visible;
    renderer.CollectMeshes(camera, visible);
    if (visible.empty())
        return;
    GLuint p = litProgram_;
    glUseProgram(p);
    glm::mat4 viewProj = camera.ViewProjectionMatrix();
    glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(glGetUniformLocation(p, "uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj));
    glUniform1i(glGetUniformLocation(p, "uTex"), 0);
    glUniform1i(glGetUniformLocation(p, "uShadow"), 1);
    glUniform1f(glGetUniformLocation(p, "uShadowTexel"), 1.0f / static_cast<float>(shadowSize_));

    Light* light = renderer.ActiveLight();
    glm::vec3 lightDir(0.0f, -1.0f, 0.0f), lightColor(0.0f);
    float strength = 0.0f;
    if (light != nullptr) {
        lightDir = glm::normalize(light->transform().forward());
        lightColor = Rgb(light->color) * light->intensity;
        strength = light->shadowStrength;
    }
    SetVec3(p, "uLightDir", lightDir);
    SetVec3(p, "uLightColor", lightColor);
    SkyMaterial* sky = renderer.ActiveSky();
    Color bg = camera.backgroundColor;
    SetVec3(p, "uSkyTop", sky ? Rgb(sky->topColor) : Rgb(bg));
    SetVec3(p, "uSkyHorizon", sky ? Rgb(sky->horizonColor) : Rgb(bg));
    SetVec3(p, "uSkyBottom", sky ? Rgb(sky->bottomColor) : Rgb(bg));
    glUniform1f(glGetUniformLocation(p, "uAmbient"), sky ? sky->ambientIntensity : 0.5f);
    glUniform1f(glGetUniformLocation(p, "uShadowStrength"), strength);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);

    GLint uModel = glGetUniformLocation(p, "uModel");
    GLint uNormal = glGetUniformLocation(p, "uNormalMatrix");
    GLint uColor = glGetUniformLocation(p, "uColor");
    GLint uEmission = glGetUniformLocation(p, "uEmission");
    GLint uTexScale = glGetUniformLocation(p, "uTexScale");
    GLint uUnlit = glGetUniformLocation(p, "uUnlit");
    GLint uShadows = glGetUniformLocation(p, "uShadows");
    const std::filesystem::path& content = world.assets().contentDir();
    glActiveTexture(GL_TEXTURE0);
    for (MeshRenderer* m : visible) {
        glm::mat4 model = m->transform().localToWorldMatrix();
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        Color c = m->EffectiveColor();
        const Material* mat = m->material.Get();
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(uNormal, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4f(uColor, c.r, c.g, c.b, c.a);
        glm::vec3 emission = mat ? Rgb(mat->emission) : glm::vec3(0.0f);
        glUniform3fv(uEmission, 1, glm::value_ptr(emission));
        glm::vec2 scale = mat ? mat->textureScale : glm::vec2(1.0f);
        glUniform2f(uTexScale, scale.x, scale.y);
        glUniform1i(uUnlit, mat && mat->unlit ? 1 : 0);
        glUniform1i(uShadows, shadowed && m->receiveShadows ? 1 : 0);
        GLuint tex = textures_->white().id;
        if (mat && !mat->texture.empty())
            tex = textures_->Get(content / mat->texture, true).id;
        glBindTexture(GL_TEXTURE_2D, tex);
        const MeshBuffers& b = meshes_[static_cast<std::size_t>(m->mesh)];
        glBindVertexArray(b.vao);
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.meshDraws;
        ++stats_.meshesDrawn;
    }
    glBindVertexArray(0);
}

void GlDevice::DrawTransparent(Renderer& renderer, const Camera& camera) {
    World& world = renderer.world();
    std::vector<SpriteRenderer*> sprites;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    renderer.CollectSprites(camera, sprites);
    renderer.CollectLines(camera, lines);
    renderer.CollectParticles(camera, particles);
    if (sprites.empty() && lines.empty() && particles.empty())
        return;

    struct Item {
        int order;
        float distance;
        int kind;
        void* ptr;
    };
    glm::vec3 camPos = camera.transform().position();
    glm::vec3 camRight = camera.transform().right();
    glm::vec3 camUp = camera.transform().up();
    std::vector<Item> items;
    for (auto* s : sprites)
        items.push_back({s->sortingOrder, glm::distance(s->transform().position(), camPos), 0, s});
    for (auto* l : lines)
        items.push_back({l->sortingOrder, glm::distance(l->transform().position(), camPos), 1, l});
    for (auto* p : particles)
        if (p->particleCount() > 0)
            items.push_back(
                {p->sortingOrder, glm::distance(p->transform().position(), camPos), 2, p});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.distance > b.distance;
    });

    std::vector<glm::vec4> masks;
    for (SpriteMask* m : renderer.masks())
        if (camera.cullingMask.Contains(m->gameObject().layer()))
            masks.emplace_back(m->transform().position(), m->WorldRadius());

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    batch_->Begin(camera.ViewProjectionMatrix());
    const std::filesystem::path& content = world.assets().contentDir();
    std::vector<glm::vec3> points;
    for (const Item& it : items) {
        if (it.kind == 0) {
            auto* s = static_cast<SpriteRenderer*>(it.ptr);
            Sprite* sprite = s->sprite.Get();
            glm::vec2 uvMin(0.0f), uvMax(1.0f), texSize(1.0f);
            GLuint tex = textures_->white().id;
            glm::vec2 pivot(0.5f);
            glm::vec4 border(0.0f);
            float ppu = 100.0f;
            if (sprite != nullptr) {
                FillSpriteSize(*sprite, content);
                const GlTexture& t = textures_->Get(content / sprite->texturePath, false);
                tex = t.id;
                texSize = glm::vec2(t.size);
                glm::vec4 r = sprite->textureRect;
                if (r.z > 0 && r.w > 0) {
                    uvMin = glm::vec2(r.x, r.y) / texSize;
                    uvMax = glm::vec2(r.x + r.z, r.y + r.w) / texSize;
                }
                pivot = sprite->pivot;
                border = sprite->border;
                ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
            }
            glm::vec2 size = s->DrawnSize();
            if (s->flipX)
                std::swap(uvMin.x, uvMax.x);
            if (s->flipY)
                std::swap(uvMin.y, uvMax.y);
            auto mode = static_cast<GlSpriteBatch::MaskMode>(static_cast<int>(s->maskInteraction));
            batch_->SetMask(masks.empty() && mode == GlSpriteBatch::MaskMode::VisibleOutside
                                ? GlSpriteBatch::MaskMode::None
                                : mode,
                            masks);
            batch_->SetTexture(tex);
            glm::mat4 model = s->transform().localToWorldMatrix();
            Color c = s->color;
            glm::vec4 color = c.ToVec4();
            glm::vec2 origin = -pivot * size;
            // Column and row edges: 9-slice when sliced with borders, else one cell.
            float xs[4], ys[4], us[4], vs[4];
            int nx = 1, ny = 1;
            xs[0] = origin.x, xs[1] = origin.x + size.x;
            ys[0] = origin.y, ys[1] = origin.y + size.y;
            us[0] = uvMin.x, us[1] = uvMax.x;
            vs[0] = uvMin.y, vs[1] = uvMax.y;
            if (s->drawMode != SpriteDrawMode::Simple && sprite != nullptr && sprite->HasBorder()) {
                glm::vec4 b = border / ppu;  // left, bottom, right, top in local units
                float sx = std::min(1.0f, size.x / std::max(1e-6f, b.x + b.z));
                float sy = std::min(1.0f, size.y / std::max(1e-6f, b.y + b.w));
                glm::vec4 uvb = border / glm::vec4(texSize, texSize);
                float du = uvMax.x >= uvMin.x ? 1.0f : -1.0f,
                      dv = uvMax.y >= uvMin.y ? 1.0f : -1.0f;
                nx = ny = 3;
                xs[0] = origin.x, xs[1] = origin.x + b.x * sx, xs[2] = origin.x + size.x - b.z * sx,
                xs[3] = origin.x + size.x;
                ys[0] = origin.y, ys[1] = origin.y + b.y * sy, ys[2] = origin.y + size.y - b.w * sy,
                ys[3] = origin.y + size.y;
                us[0] = uvMin.x, us[1] = uvMin.x + du * uvb.x, us[2] = uvMax.x - du * uvb.z,
                us[3] = uvMax.x;
                vs[0] = uvMin.y, vs[1] = uvMin.y + dv * uvb.y, vs[2] = uvMax.y - dv * uvb.w,
                vs[3] = uvMax.y;
            }
            for (int j = 0; j < ny; ++j) {
                for (int i = 0; i < nx; ++i) {
                    glm::vec3 corners[4] = {
                        glm::vec3(model * glm::vec4(xs[i], ys[j], 0, 1)),
                        glm::vec3(model * glm::vec4(xs[i + 1], ys[j], 0, 1)),
                        glm::vec3(model * glm::vec4(xs[i + 1], ys[j + 1], 0, 1)),
                        glm::vec3(model * glm::vec4(xs[i], ys[j + 1], 0, 1))};
                    glm::vec2 uvs[4] = {{us[i], vs[j]},
                                        {us[i + 1], vs[j]},
                                        {us[i + 1], vs[j + 1]},
                                        {us[i], vs[j + 1]}};
                    batch_->Quad(corners, uvs, color);
                }
            }
        } else if (it.kind == 1) {
            auto* l = static_cast<LineRenderer*>(it.ptr);
            l->WorldPositions(points);
            if (points.size() < 2)
                continue;
            batch_->SetMask(GlSpriteBatch::MaskMode::None, {});
            batch_->SetTexture(textures_->white().id);
            float total = 0.0f;
            for (std::size_t i = 1; i < points.size(); ++i)
                total += glm::distance(points[i - 1], points[i]);
            float run = 0.0f;
            auto sideAt = [&](std::size_t i) {
                glm::vec3 tangent =
                    i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
                if (i > 0 && i + 1 < points.size())
                    tangent = points[i + 1] - points[i - 1];
                glm::vec3 toCam = camPos - points[i];
                glm::vec3 side = glm::cross(tangent, toCam);
                float len = glm::length(side);
                return len > 1e-6f ? side / len : camRight;
            };
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                float seg = glm::distance(points[i], points[i + 1]);
                float t0 = total > 0 ? run / total : 0.0f;
                float t1 = total > 0 ? (run + seg) / total : 1.0f;
                run += seg;
                float w0 = (l->startWidth + (l->endWidth - l->startWidth) * t0) * 0.5f;
                float w1 = (l->startWidth + (l->endWidth - l->startWidth) * t1) * 0.5f;
                glm::vec4 c0 = LerpUnclamped(l->startColor, l->endColor, t0).ToVec4();
                glm::vec4 c1 = LerpUnclamped(l->startColor, l->endColor, t1).ToVec4();
                glm::vec3 s0 = sideAt(i) * w0, s1 = sideAt(i + 1) * w1;
                glm::vec3 corners[4] = {points[i] - s0, points[i + 1] - s1, points[i + 1] + s1,
                                        points[i] + s0};
                glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                glm::vec4 colors[4] = {c0, c1, c1, c0};
                batch_->Quad(corners, uvs, colors);
            }
        } else {
            auto* ps = static_cast<ParticleSystem*>(it.ptr);
            batch_->SetMask(GlSpriteBatch::MaskMode::None, {});
            batch_->SetTexture(textures_->softDot().id);
            glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const Particle& p : ps->particles()) {
                float h = ps->SizeAt(p) * 0.5f;
                glm::vec3 r = camRight * h, u = camUp * h;
                glm::vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                        p.position - r + u};
                batch_->Quad(corners, uvs, ps->ColorAt(p).ToVec4());
            }
        }
    }
    batch_->Flush();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlDevice::ReadPixels(glm::ivec2 size, std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(size.x * size.y * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&raw[static_cast<std::size_t>(size.y - 1 - y) * row], row,
                    &rgba[static_cast<std::size_t>(y) * row]);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool WritePng(const std::string& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    if (size.x <= 0 || size.y <= 0 || rgba.size() < static_cast<std::size_t>(size.x * size.y * 4)) {
        error = "no pixels to write";
        return false;
    }
    if (stbi_write_png(file.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4) == 0) {
        error = "cannot write PNG '" + file + "'";
        return false;
    }
    return true;
}

}  // namespace engine
