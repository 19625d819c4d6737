/*
 * Draws a world with OpenGL: the active cameras in depth order, then the UI and the overlay text
 * over them. For each camera a draw list is built, the shadow map is rendered from it, and then
 * meshes, the sky (first camera only) and sorted transparent items go to the target framebuffer.
 * Meshes are drawn as instanced runs out of one uploaded stream, while sprites, lines and
 * particles become quads in a shared sprite batch, which takes a projection at Begin and must be
 * flushed before the GL state changes. Lists kept as members reuse their memory between frames.
 */
#include "engine/render/GlDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrainSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Log.h"
#include "engine/platform/RendererThreads.h"
#include "engine/render/GlGlyphAtlas.h"
#include "engine/render/GlShader.h"
#include "engine/render/GlSpriteBatch.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/GlUiPainter.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngDeflate.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TransparentOrder.h"

namespace engine {

namespace {

// The lit shader is built as one program per case (see LitProgram) rather than branching on
// uniforms: the software renderer runs both sides of a branch for every pixel, so what a case
// does not need (shadow taps, a texture read of plain white) costs nothing only when it is left
// out of the program. Each source below follows a prefix defining SHADOWS, TEXTURED, FLAT, UNLIT.
const char* kLitLighting = R"(
uniform vec3 uLightDir;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform float uAmbient;
vec3 Ambient(vec3 n) {
    vec3 hemi = n.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, n.y) : mix(uSkyHorizon, uSkyBottom, -n.y);
    return hemi * uAmbient;
}
)";

// Attribute locations are fixed by number and must match SetMeshAttributes (0 to 2) and
// PointInstances (3 to 10): a mat4 takes four locations and a mat3 three. In the FLAT case the
// light is worked out here and passed on without interpolation; otherwise the normal travels
// unnormalised and the fragment shader normalises it after interpolation.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
#if FLAT
// A flat mesh (a ground) has one normal: its light is the same at every pixel.
flat out vec3 vAmbient;
flat out float vNdl;
#else
out vec3 vNormal;
#endif
out vec2 vUv;
out vec4 vLightPos;
flat out vec4 vColor;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
#if FLAT
    vec3 n = normalize(aNormalMatrix * aNormal);
    vAmbient = Ambient(n);
    vNdl = max(dot(n, -uLightDir), 0.0);
#else
    vNormal = aNormalMatrix * aNormal;
#endif
    vUv = aUv;
    vColor = aColor;
    vLightPos = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// A point outside the shadow map counts as lit. Inside it, four comparisons half a texel from the
// centre are averaged, with a bias that grows as the surface turns from the light: 0.00125 at ndl
// 0.5, and no less than 0.0006 when facing it. Shadow strength fades the result: strength 0.6 with
// lit 0.25 leaves 1 - 0.6 * 0.75 = 0.55 of the direct light. Ambient light and emission are not
// shadowed.
const char* kLitFragment = R"(
#if FLAT
flat in vec3 vAmbient;
flat in float vNdl;
#else
in vec3 vNormal;
#endif
in vec2 vUv;
in vec4 vLightPos;
flat in vec4 vColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform vec2 uTexScale;
uniform vec3 uLightColor;
uniform sampler2DShadow uShadow;
uniform float uShadowStrength;
uniform float uShadowTexel;
out vec4 fragColor;
void main() {
#if TEXTURED
    vec4 base = vColor * texture(uTex, vUv * uTexScale);
#else
    vec4 base = vColor;
#endif
#if UNLIT
    fragColor = vec4(base.rgb + uEmission, base.a);
#else
#if FLAT
    vec3 ambient = vAmbient;
    float ndl = vNdl;
#else
    vec3 n = normalize(vNormal);
    vec3 ambient = Ambient(n);
    float ndl = max(dot(n, -uLightDir), 0.0);
#endif
    float lit = 1.0;
#if SHADOWS
    {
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
#endif
    float visibility = 1.0 - uShadowStrength * (1.0 - lit);
    vec3 color = base.rgb * (ambient + uLightColor * ndl * visibility) + uEmission;
    fragColor = vec4(color, base.a);
#endif
}
)";

// Uses the same locations as the lit shader for position and model matrix, so the same attribute
// helpers serve both.
const char* kShadowVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPos, 1.0); }
)";

// Empty because the shadow framebuffer has no colour attachment; the depth is written by the fixed
// part of the pipeline.
const char* kShadowFragment = R"(void main() {}
)";

// One triangle made from the vertex index, with corners (-1,-1), (3,-1) and (-1,3), covers the
// whole screen without a vertex buffer. Its z equals its w, which puts it at depth 1, the far
// plane.
const char* kSkyVertex = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(in vec2 vNdc;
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

// Looks the uniform up by name at each call and writes to the program in use, so `program` must
// already be bound with glUseProgram.
void SetVec3(GLuint program, const char* name, const glm::vec3& v) {
    glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v));
}

// Instance attributes: model matrix at 3..6, normal matrix at 7..9, colour at 10.
constexpr GLuint kFirstInstanceAttribute = 3;
// These count attribute locations, not fields: 4 for the model matrix, then 3 for the normal
// matrix and 1 for the colour make 8.
constexpr int kModelAttributes = 4;
constexpr int kInstanceAttributes = 8;
// PointInstances has the layout written into its offsets: the model matrix at 0, the normal matrix
// at 64 as three columns 16 bytes apart, the colour at 112. A change to MeshInstance has to be
// made there as well.
static_assert(sizeof(MeshInstance) == 128, "the lit shader reads 128-byte instances");

// Records into the VAO that is bound at the time, including the index buffer binding. Without
// `full` only the position is set up, which is all the shadow shader reads.
void SetMeshAttributes(GLuint vbo, GLuint ebo, bool full) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    if (!full)
        return;
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
}

// A divisor of 1 moves these attributes on once per instance instead of once per vertex. Their
// pointers are left to PointInstances, which has to run before a draw.
void EnableInstanceAttributes(int count) {
    for (int i = 0; i < count; ++i) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + static_cast<GLuint>(i));
        glVertexAttribDivisor(kFirstInstanceAttribute + static_cast<GLuint>(i), 1);
    }
}

// Points the instance attributes of the bound VAO at the run starting at `firstInstance` of
// the bound array buffer (GL 3.3 has no base instance, so each run re-points them).
void PointInstances(int firstInstance, bool lit) {
    // With an array buffer bound, GL takes this pointer as a byte offset into it. A lit run that
    // starts at instance 3 has its base at 384 and its first colour at 496.
    const auto column = [](std::size_t bytes) { return reinterpret_cast<void*>(bytes); };
    if (lit) {
        const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(MeshInstance);
        const GLsizei stride = sizeof(MeshInstance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(kFirstInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  column(base + c * 16));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(kFirstInstanceAttribute + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  column(base + 64 + c * 16));
        glVertexAttribPointer(kFirstInstanceAttribute + 7, 4, GL_FLOAT, GL_FALSE, stride,
                              column(base + 112));
        return;
    }
    // The caster stream holds bare model matrices of 64 bytes, so the run at instance 3 starts at
    // byte 192. The stride differs from the lit stream, so `lit` must match the buffer that is
    // bound.
    const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(glm::mat4);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kFirstInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              column(base + c * 16));
}

// Screen (NDC) box around world points with a world-space radius each; invalid once any point
// is at or behind the camera plane.
struct ScreenBox {
    explicit ScreenBox(const glm::mat4& viewProj)
        : viewProj(viewProj),
          scale(std::max(std::fabs(viewProj[0][0]), std::fabs(viewProj[1][1]))) {}
    void Add(const glm::vec3& p, float radius) {
        const glm::vec4 c = viewProj * glm::vec4(p, 1.0f);
        // Dividing by a w near zero or below it would throw the point far off or mirror it, so the
        // whole box is given up. OrderBlended then leaves that item where it is in the order.
        if (c.w <= 1e-4f) {
            behind = true;
            return;
        }
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        // A generous bound on how far the radius reaches on screen.
        const float r = 2.0f * radius * scale / c.w;
        rect = glm::vec4(glm::min(glm::vec2(rect), ndc - r),
                         glm::max(glm::vec2(rect.z, rect.w), ndc + r));
        any = true;
    }
    // A box to which no point was added is not valid either, for example that of a line without
    // points.
    bool valid() const { return any && !behind; }

    glm::mat4 viewProj;
    float scale;
    // Starts inside out, so that the first point's minimum and maximum replace all four values.
    glm::vec4 rect{1e30f, 1e30f, -1e30f, -1e30f};
    bool any = false, behind = false;
};

// Must follow the order in which InitMeshBuffers fills meshes_: primitive 2 at detail level 1 is
// at kPrimitiveCount + 2.
std::size_t MeshIndex(const MeshBatch& batch) {
    return static_cast<std::size_t>(batch.mesh) +
           static_cast<std::size_t>(batch.detailLevel * MeshData::kPrimitiveCount);
}

// Replaces the buffer's whole storage, so the driver need not wait for earlier draws that still
// read the old contents. The buffer stays bound to GL_ARRAY_BUFFER afterwards.
template <class T>
void UploadStream(GLuint vbo, const std::vector<T>& items) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(items.size() * sizeof(T)), items.data(),
                 GL_STREAM_DRAW);
}

// CPU time summed over all threads of the process, so work done by a software renderer's threads
// is counted and the figure can exceed the time that passed. Two seconds and 5,000,000 ns give
// 2005.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

GlDevice::GlDevice() = default;

// Closes one timed pass and starts the next. glFinish makes GL complete the work queued so far, so
// that it is charged to the pass that issued it; because that stalls, it runs only when timing is
// on. Null just sets the starting point. Times are added up, so a pass run for two cameras reports
// their sum.
void GlDevice::MarkPass(double* into) {
    if (!timePasses_)
        return;
    glFinish();
    const double now = ProcessCpuMs();
    if (into != nullptr)
        *into += now - passStart_;
    passStart_ = now;
}

// Leaves out cameras that are inactive or disabled. When the world has no camera system the list
// ends up empty, and DrawFrame then clears the screen itself.
void GlDevice::CollectCameras(World& world, std::vector<Camera*>& out) {
    out.clear();
    if (auto* system = world.FindSystem<CameraBrainSystem>())
        for (Camera* c : system->cameras())
            if (c->isActiveAndEnabled())
                out.push_back(c);
    // By depth, ties in registration order; a handful of cameras, so insertion sort.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j)
            std::swap(out[j], out[j - 1]);
}

// Builds a case the first time it is asked for and returns it from then on. A failure is
// remembered, so a broken case is not compiled and logged again in each frame; callers get 0 and
// must skip the draw.
std::uint32_t GlDevice::LitProgram(int variant) {
    if (litPrograms_[variant] != 0 || litFailed_[variant])
        return litPrograms_[variant];
    // Defines all four names as 0 or 1, because the sources test them with #if. A flat ground with
    // shadows and no texture gets SHADOWS 1, TEXTURED 0, FLAT 1, UNLIT 0. The lighting code goes
    // into both stages, as Ambient is called in the vertex shader when FLAT and in the fragment
    // shader otherwise.
    const std::string prefix = std::string("#define SHADOWS ") +
                               ((variant & kShadows) ? "1" : "0") + "\n#define TEXTURED " +
                               ((variant & kTextured) ? "1" : "0") + "\n#define FLAT " +
                               ((variant & kFlat) ? "1" : "0") + "\n#define UNLIT " +
                               ((variant & kUnlit) ? "1" : "0") + "\n" + kLitLighting;
    const std::string vertex = prefix + kLitVertex, fragment = prefix + kLitFragment;
    std::string e;
    const GLuint p = CompileGlProgram(vertex.c_str(), fragment.c_str(), e);
    if (p == 0) {
        litFailed_[variant] = true;
        LogError("lit shader (case " + std::to_string(variant) + "): " + e);
        return 0;
    }
    litPrograms_[variant] = p;
    // Uniform locations differ from program to program, so each case keeps a table of its own.
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    LitUniforms& lit = litUniforms_[variant];
    lit.viewProj = at("uViewProj");
    lit.lightViewProj = at("uLightViewProj");
    lit.tex = at("uTex");
    lit.shadow = at("uShadow");
    lit.shadowTexel = at("uShadowTexel");
    lit.lightDir = at("uLightDir");
    lit.lightColor = at("uLightColor");
    lit.skyTop = at("uSkyTop");
    lit.skyHorizon = at("uSkyHorizon");
    lit.skyBottom = at("uSkyBottom");
    lit.ambient = at("uAmbient");
    lit.shadowStrength = at("uShadowStrength");
    lit.emission = at("uEmission");
    lit.texScale = at("uTexScale");
    return p;
}

// The GL context must still be current here. The painter goes first because it was built on the
// batch, the textures and the atlases. This also runs when Init fails halfway: the names not yet
// made are 0, which the GL delete calls ignore.
GlDevice::~GlDevice() {
    ui_.reset();
    atlases_.reset();
    batch_.reset();
    textures_.reset();
    for (auto& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
        glDeleteVertexArrays(1, &m.shadowVao);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &casterVbo_);
    if (shadowFbo_ != 0)
        glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_ != 0)
        glDeleteTextures(1, &shadowTexture_);
    if (skyVao_ != 0)
        glDeleteVertexArrays(1, &skyVao_);
    for (GLuint p : litPrograms_)
        if (p != 0)
            glDeleteProgram(p);
    for (GLuint p : {shadowProgram_, skyProgram_})
        if (p != 0)
            glDeleteProgram(p);
}

std::unique_ptr<GlDevice> GlDevice::Create(std::string& error) {
    std::unique_ptr<GlDevice> device(new GlDevice());
    if (!device->Init(error))
        return nullptr;
    return device;
}

// Leaves the reason in `error` at the first step that fails, and Create then destroys the partly
// built device. The version test comes first, since the shaders and instancing calls that follow
// rely on 3.3; epoxy reports 3.3 as 33 and 4.6 as 46.
bool GlDevice::Init(std::string& error) {
#ifndef __EMSCRIPTEN__
    // In the browser the window asked for WebGL 2 (GLSL ES 3.00) and has nothing less.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the context offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
#endif
    // The common case compiled now, so that a context that cannot build the lit shader fails
    // here with the reason; the other cases are built when first drawn.
    if (LitProgram(kShadows) == 0) {
        error = "the lit shader does not compile (see the log)";
        return false;
    }
    std::string e;
    shadowProgram_ = CompileGlProgram(kShadowVertex, kShadowFragment, e);
    if (shadowProgram_ == 0) {
        error = "shadow shader: " + e;
        return false;
    }
    shadowViewProj_ = glGetUniformLocation(shadowProgram_, "uLightViewProj");
    skyProgram_ = CompileGlProgram(kSkyVertex, kSkyFragment, e);
    if (skyProgram_ == 0) {
        error = "sky shader: " + e;
        return false;
    }
    // The sky has no attributes, but a core profile context refuses to draw without a vertex array
    // bound, so it gets an empty one.
    glGenVertexArrays(1, &skyVao_);

    glGenBuffers(1, &instanceVbo_);
    glGenBuffers(1, &casterVbo_);
    InitMeshBuffers();
    if (!InitShadowMap(error))
        return false;

    textures_ = std::make_unique<GlTextureCache>();
    batch_ = std::make_unique<GlSpriteBatch>();
    if (!batch_->ok()) {
        error = "sprite shader failed";
        return false;
    }
    atlases_ = std::make_unique<GlGlyphAtlasSet>();
    // Comes last because the painter takes references to the three objects made above, which have
    // to outlive it.
    ui_ = std::make_unique<GlUiPainter>(*batch_, *textures_, *atlases_);
    return true;
}

void GlDevice::InitMeshBuffers() {
    // Indexed by primitive + detail level * kPrimitiveCount.
    for (int index = 0; index < MeshData::kPrimitiveCount * MeshData::kDetailLevels; ++index) {
        const MeshData& data =
            MeshData::Primitive(static_cast<PrimitiveMesh>(index % MeshData::kPrimitiveCount),
                                index / MeshData::kPrimitiveCount);
        MeshBuffers b;
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ebo);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        // Counts 32-bit indices, to go with the GL_UNSIGNED_INT that the draw calls pass.
        b.indexCount = static_cast<int>(data.indices.size());
        // Lit: the whole vertex plus every instance field; shadow: positions and model only.
        glGenVertexArrays(1, &b.vao);
        glBindVertexArray(b.vao);
        SetMeshAttributes(b.vbo, b.ebo, true);
        EnableInstanceAttributes(kInstanceAttributes);
        // The two vertex arrays share one vertex and one index buffer; only the attributes they
        // switch on differ.
        glGenVertexArrays(1, &b.shadowVao);
        glBindVertexArray(b.shadowVao);
        SetMeshAttributes(b.vbo, b.ebo, false);
        EnableInstanceAttributes(kModelAttributes);
        // An index buffer binding is stored in the bound vertex array. Left bound, this one would
        // take over the index buffer of the next mesh in the loop.
        glBindVertexArray(0);
        meshes_.push_back(b);
    }
}

bool GlDevice::InitShadowMap(std::string& error) {
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a sampler2DShadow read returns how far the test passes instead of a
    // depth: 1 where the reference is no farther than the stored value. Linear filtering then
    // smooths the results of the test, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth only. In GL 3.3 it counts as complete only if no missing colour
    // attachment is named for drawing or reading.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
        error = "the shadow map framebuffer is incomplete";
    return complete;
}

// Draws into whichever framebuffer is bound on entry, be it the window's or an offscreen one. Its
// name is read first, because the shadow pass binds another and each camera has to come back to
// it.
void GlDevice::DrawFrame(Renderer& renderer) {
    World& world = renderer.world();
    stats_ = RenderStats{};
    batch_->ResetStats();
    MarkPass(nullptr);
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    target_ = static_cast<std::uint32_t>(target);
    glm::ivec2 size = world.screenSize();
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_CULL_FACE);

    CollectCameras(world, cameras_);
    // Without a camera nothing else clears the target, and the UI would be drawn over what was
    // left there.
    if (cameras_.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    bool first = true;
    for (Camera* camera : cameras_) {
        DrawCamera(renderer, *camera, first);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, size.x, size.y);
        first = false;
        ++stats_.cameras;
    }

    // The UI is layered by drawing order alone, so the depth test is off. Depth writes stay on
    // because glClear obeys the depth mask, and the next frame's depth clear would otherwise do
    // nothing.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that drawing over an opaque target leaves it opaque: 0.5
    // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Maps one unit to one pixel with the origin at the bottom-left, the same axes as the window's
    // pointer positions.
    glm::mat4 screen = OrthoLH({0.0f, 0.0f, -1.0f},
                               {static_cast<float>(size.x), static_cast<float>(size.y), 1.0f});
    batch_->Begin(screen);
    ui_->DrawCanvases(world);
    if (!overlay_.empty()) {
        // The text grows with the screen but not below 14 pixels: a height of 960 gives 20, and a
        // height of 480 would give 10 and is raised to 14. It starts half that size in from the
        // top-left corner.
        float px = std::max(14.0f, static_cast<float>(size.y) / 48.0f);
        ui_->DrawOverlay(world, overlay_, {px * 0.5f, static_cast<float>(size.y) - px * 0.5f}, px);
    }
    batch_->Flush();
    glDisable(GL_BLEND);
    // Read after the last Flush, so that the draws it issues are counted.
    stats_.batchDraws = batch_->drawCalls();
    MarkPass(&stats_.uiMs);
}

// The order of the passes matters: the draw list decides what the shadow map holds, the result of
// the shadow pass picks the shader cases for the meshes, and transparent items need the finished
// depth of the meshes to be hidden behind them.
void GlDevice::DrawCamera(Renderer& renderer, const Camera& camera, bool first) {
    Light* light = renderer.ActiveLight();
    drawList_.Build(renderer.meshes(), camera, light, shadowSize_);
    MarkPass(&stats_.listMs);
    bool shadowed = RenderShadowMap();
    MarkPass(&stats_.shadowMs);
    // The shadow pass may have bound its own framebuffer and viewport, so both are set again
    // before the clear.
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glm::ivec2 size = renderer.world().screenSize();
    glViewport(0, 0, size.x, size.y);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal, because the sky is drawn at depth 1 and has to pass against a buffer cleared
    // to 1.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    if (first) {
        const Color& bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // A later camera draws over the picture of those before it: the colours stay, and fresh
        // depth keeps earlier geometry from hiding its own. For the same reason it draws neither
        // its background colour nor the sky.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    DrawMeshes(renderer, camera, shadowed);
    // Sprites may be mirrored or turned away from the camera, and culling would drop them.
    glDisable(GL_CULL_FACE);
    MarkPass(&stats_.meshMs);
    // The sky lies on the far plane: drawn after the meshes, the depth test leaves it only the
    // pixels they did not cover.
    if (first)
        DrawSky(renderer, camera);
    MarkPass(&stats_.skyMs);
    DrawTransparent(renderer, camera);
    MarkPass(&stats_.transparentMs);
}

// False means that there is nothing to cast a shadow; the map then keeps its old contents, and
// DrawMeshes must not pick a case that reads it. The models of all casters are uploaded once, and
// each batch draws its own run of them.
bool GlDevice::RenderShadowMap() {
    if (!drawList_.hasCasters())
        return false;
    const glm::mat4& lightViewProj = drawList_.lightViewProjection();
    UploadStream(casterVbo_, drawList_.casterModels());

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the light, more so on slopes. Together with the
    // bias in the lit shader this keeps surfaces from shadowing themselves in stripes.
    glPolygonOffset(1.5f, 2.0f);
    // Casters are closed, so the faces turned to the light alone give the same depths, and
    // half the triangles never reach the rasteriser.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    for (const MeshBatch& batch : drawList_.casterBatches()) {
        const MeshBuffers& b = meshes_[MeshIndex(batch)];
        glBindVertexArray(b.shadowVao);
        // PointInstances ties the attributes to the array buffer bound at that moment, so the
        // stream is bound before it.
        glBindBuffer(GL_ARRAY_BUFFER, casterVbo_);
        PointInstances(batch.first, false);
        glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
        ++stats_.shadowDraws;
        stats_.shadowCasters += batch.count;
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

// Without a sky material the background colour from the clear stays. Depth writes are off for the
// triangle and must come back on at the end, since later depth clears depend on them.
void GlDevice::DrawSky(Renderer& renderer, const Camera& camera) {
    SkyMaterial* sky = renderer.ActiveSky();
    if (sky == nullptr)
        return;
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    glm::mat4 inv = glm::inverse(camera.ViewProjectionMatrix());
    glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInvViewProj"), 1, GL_FALSE,
                       glm::value_ptr(inv));
    SetVec3(skyProgram_, "uTop", Rgb(sky->topColor));
    SetVec3(skyProgram_, "uHorizon", Rgb(sky->horizonColor));
    SetVec3(skyProgram_, "uBottom", Rgb(sky->bottomColor));
    // An exponent of zero or less would make pow undefined at the horizon, where its base is 0, so
    // it falls back to a plain linear blend.
    glUniform1f(glGetUniformLocation(skyProgram_, "uExponent"),
                sky->exponent > 0.0f ? sky->exponent : 1.0f);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.skyDraws;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// What every lit case reads the same in one camera's pass.
struct GlDevice::MeshFrame {
    glm::mat4 viewProj;
    glm::mat4 lightViewProj;
    glm::vec3 lightDir;
    glm::vec3 lightColor;
    float shadowStrength;
    glm::vec3 skyTop;
    glm::vec3 skyHorizon;
    glm::vec3 skyBottom;
    float ambient;
};

// Works in two rounds over the batches. The first settles each batch's shader case and texture and
// gives each case in use the frame's uniforms once; the second, DrawBatches, sets only what
// changes from batch to batch.
void GlDevice::DrawMeshes(Renderer& renderer, const Camera& camera, bool shadowed) {
    const std::vector<MeshBatch>& batches = drawList_.batches();
    if (batches.empty())
        return;
    UploadStream(instanceVbo_, drawList_.instances());
    const MeshFrame frame = FrameOf(renderer, camera, shadowed);
    batchDraws_.clear();
    // Grows to the room the batch list already has, so the two lists do not reallocate at
    // different times.
    if (batchDraws_.capacity() < batches.capacity())
        batchDraws_.reserve(batches.capacity());
    const std::filesystem::path& content = renderer.world().assets().contentDir();
    // Each batch's case and texture, and the frame's uniforms into every case drawn (a name a
    // case does not use is at -1, which GL ignores).
    std::uint32_t frameSet = 0;
    for (const MeshBatch& batch : batches) {
        const BatchDraw draw = BatchDrawOf(batch, content, shadowed);
        batchDraws_.push_back(draw);
        // One bit per case already set up: after cases 0 and 5 the mask is 33. LitProgram builds a
        // missing case at this point, which DrawBatches relies on, as it only reads the finished
        // programs.
        if ((frameSet & (1u << draw.variant)) != 0 || LitProgram(draw.variant) == 0)
            continue;
        frameSet |= 1u << draw.variant;
        SetFrameUniforms(draw.variant, frame);
    }
    DrawBatches(batches);
}

GlDevice::MeshFrame GlDevice::FrameOf(Renderer& renderer, const Camera& camera,
                                      bool shadowed) const {
    MeshFrame f;
    f.viewProj = camera.ViewProjectionMatrix();
    f.lightViewProj = shadowed ? drawList_.lightViewProjection() : glm::mat4(1.0f);
    f.lightDir = glm::vec3(0.0f, -1.0f, 0.0f);
    f.lightColor = glm::vec3(0.0f);
    f.shadowStrength = 0.0f;
    if (Light* light = renderer.ActiveLight()) {
        // This is the way the light travels; the shaders negate it to get the direction towards
        // the light.
        f.lightDir = glm::normalize(light->transform().forward());
        f.lightColor = Rgb(light->color) * light->intensity;
        f.shadowStrength = light->shadowStrength;
    }
    const SkyMaterial* sky = renderer.ActiveSky();
    const Color bg = camera.backgroundColor;
    f.skyTop = sky ? Rgb(sky->topColor) : Rgb(bg);
    f.skyHorizon = sky ? Rgb(sky->horizonColor) : Rgb(bg);
    f.skyBottom = sky ? Rgb(sky->bottomColor) : Rgb(bg);
    f.ambient = sky ? sky->ambientIntensity : 0.5f;
    return f;
}

// A batch whose texture is the plain white one uses the untextured case, which gives the same
// colours without the read. Unlit materials drop the shadow and flat flags, as their case does no
// lighting. A textured plane that receives shadows gets kTextured, kShadows and kFlat together.
GlDevice::BatchDraw GlDevice::BatchDrawOf(const MeshBatch& batch,
                                          const std::filesystem::path& content, bool shadowed) {
    const GLuint white = textures_->white().id;
    const Material* mat = batch.material;
    const GLuint tex =
        mat && !mat->texture.empty() ? textures_->Get(content, mat->texture, true).id : white;
    int variant = tex != white ? kTextured : 0;
    if (mat && mat->unlit)
        variant |= kUnlit;
    else
        variant |= (shadowed && batch.receiveShadows ? kShadows : 0) |
                   (batch.mesh == PrimitiveMesh::Plane ? kFlat : 0);
    return {static_cast<int>(tex), variant};
}

// glUniform writes to the program in use, so the program is bound first and stays bound. The
// program keeps the values until they are set again, which lets DrawBatches switch between cases
// freely.
void GlDevice::SetFrameUniforms(int variant, const MeshFrame& f) {
    const LitUniforms& u = litUniforms_[variant];
    glUseProgram(litPrograms_[variant]);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
    // Texture unit numbers, not texture names: DrawBatches binds the batch's texture to unit 0 and
    // the shadow map to unit 1.
    glUniform1i(u.tex, 0);
    glUniform1i(u.shadow, 1);
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(shadowSize_));
    glUniform3fv(u.lightDir, 1, glm::value_ptr(f.lightDir));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(f.lightColor));
    glUniform3fv(u.skyTop, 1, glm::value_ptr(f.skyTop));
    glUniform3fv(u.skyHorizon, 1, glm::value_ptr(f.skyHorizon));
    glUniform3fv(u.skyBottom, 1, glm::value_ptr(f.skyBottom));
    glUniform1f(u.ambient, f.ambient);
    glUniform1f(u.shadowStrength, f.shadowStrength);
}

// batchDraws_ has to run parallel to `batches`: entry i holds the case and texture of batch i.
void GlDevice::DrawBatches(const std::vector<MeshBatch>& batches) {
    int current = -1;
    // The shadow map stays on unit 1 for the whole pass. Unit 0 is made active after it, so the
    // binds in the loop replace only the batch's texture.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);

    glActiveTexture(GL_TEXTURE0);
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const MeshBatch& batch = batches[i];
        const Material* mat = batch.material;
        const int variant = batchDraws_[i].variant;
        if (litPrograms_[variant] == 0)
            continue;  // its case failed to build (logged once)
        // Neighbouring batches of one case share the program bind; the starting value of -1
        // matches no case, so the first batch drawn binds its own.
        if (variant != current) {
            glUseProgram(litPrograms_[variant]);
            current = variant;
        }
        const LitUniforms& u = litUniforms_[variant];
        // A batch without a material gets no emission and a texture scale of 1. Both are set for
        // each batch, since the program would otherwise keep those of the batch before.
        glm::vec3 emission = mat ? Rgb(mat->emission) : glm::vec3(0.0f);
        glUniform3fv(u.emission, 1, glm::value_ptr(emission));
        glm::vec2 scale = mat ? mat->textureScale : glm::vec2(1.0f);
        glUniform2f(u.texScale, scale.x, scale.y);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(batchDraws_[i].texture));
        const MeshBuffers& b = meshes_[MeshIndex(batch)];
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        PointInstances(batch.first, true);
        glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
        ++stats_.meshDraws;
        stats_.meshesDrawn += batch.count;
    }
    glBindVertexArray(0);
}

// Describes each transparent item by the state it binds and the screen rectangle it covers, so
// that GroupByState can bring items with equal state together. The result, blendedOrder_, holds
// indices into `items` and is what DrawTransparent walks. An item starts out as a barrier and
// stops being one only when its rectangle is known.
void GlDevice::OrderBlended(const std::vector<TransparentItem>& items, const glm::mat4& viewProj,
                            const std::filesystem::path& content, bool anyMask) {
    blended_.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        BlendedDraw& d = blended_[i];
        // The slots are reused between cameras and frames, so old values are wiped first.
        d = BlendedDraw{};
        d.barrier = true;
        if (items[i].sprite == nullptr) {
            // Lines (white) and particles (soft dot): the box around their points, widened by
            // their largest width or size.
            ScreenBox box(viewProj);
            if (const LineRenderer* l = items[i].line) {
                l->WorldPositions(points_);
                const float half = 0.5f * std::max(l->startWidth, l->endWidth);
                for (const glm::vec3& p : points_) box.Add(p, half);
                d.state = textures_->white().id;
            } else {
                const ParticleSystem* ps = items[i].particles;
                for (const Particle& p : ps->particles()) box.Add(p.position, 0.5f * ps->SizeAt(p));
                d.state = textures_->softDot().id;
            }
            if (box.valid()) {
                d.rect = box.rect;
                d.barrier = false;
            }
            continue;
        }
        // A sprite: the texture and mask mode it binds, and its quad's screen rectangle.
        const SpriteRenderer* s = items[i].sprite;
        Sprite* sprite = s->sprite.Get();
        GLuint tex = textures_->white().id;
        glm::vec2 pivot(0.5f);
        if (sprite != nullptr) {
            FillSpriteSize(*sprite, content);
            tex = textures_->Get(content, sprite->texturePath, false).id;
            pivot = sprite->pivot;
        }
        int mask = static_cast<int>(s->maskInteraction);
        // With no mask in view, being visible outside the masks is the same as having no mask, so
        // such sprites can share state with plain ones. DrawSprite makes the same change; the two
        // must agree, or the grouping would not match what is bound.
        if (!anyMask && mask == static_cast<int>(GlSpriteBatch::MaskMode::VisibleOutside))
            mask = 0;
        // The texture name fills the low 32 bits and the mask mode sits above them: texture 7 with
        // mode 1 gives 4294967303. Two sprites match only when both parts do.
        d.state = static_cast<std::uint64_t>(tex) | (static_cast<std::uint64_t>(mask) << 32);
        const glm::vec2 size = s->DrawnSize();
        const glm::vec2 origin = -pivot * size;
        const glm::mat4 toClip = viewProj * s->transform().localToWorldMatrix();
        glm::vec4 rect(1e30f, 1e30f, -1e30f, -1e30f);
        bool inFront = true;
        for (int c = 0; c < 4; ++c) {
            // The two low bits of c choose the corner: 0 is the bottom-left, 1 adds the width, 2
            // adds the height and 3 adds both.
            glm::vec4 p = toClip * glm::vec4(origin.x + ((c & 1) ? size.x : 0.0f),
                                             origin.y + ((c & 2) ? size.y : 0.0f), 0.0f, 1.0f);
            if (p.w <= 1e-6f) {
                inFront = false;
                break;
            }
            glm::vec2 ndc = glm::vec2(p) / p.w;
            rect =
                glm::vec4(glm::min(glm::vec2(rect), ndc), glm::max(glm::vec2(rect.z, rect.w), ndc));
        }
        if (!inFront)
            continue;  // crosses the camera plane: kept in place
        d.rect = rect;
        d.barrier = false;
    }
    GroupByState(blended_, blendedOrder_, blendedEmitted_);
}

// Fills transparent_ with one sorted list of what this camera sees, and returns false when no
// renderer was collected. Distances are measured from the camera to each object's position, not to
// its nearest point.
bool GlDevice::CollectTransparent(Renderer& renderer, const Camera& camera) {
    std::vector<SpriteRenderer*>& sprites = sprites_;
    std::vector<LineRenderer*>& lines = lines_;
    std::vector<ParticleSystem*>& particles = particles_;
    // Room for every transparent renderer the scene has had at once (pooled effects are all
    // made at load), so a frame with more on screen than any before does not grow these.
    if (const std::size_t room = renderer.TransparentRoom(); transparent_.capacity() < room) {
        sprites.reserve(room);
        lines.reserve(room);
        particles.reserve(room);
        transparent_.reserve(room);
        blended_.reserve(room);
        blendedOrder_.reserve(room);
        blendedEmitted_.reserve(room);
    }
    renderer.CollectSprites(camera, sprites);
    renderer.CollectLines(camera, lines);
    renderer.CollectParticles(camera, particles);
    if (sprites.empty() && lines.empty() && particles.empty())
        return false;

    const glm::vec3 camPos = camera.transform().position();
    std::vector<TransparentItem>& items = transparent_;
    items.clear();
    for (auto* s : sprites)
        items.push_back({s->sortingOrder, glm::distance(s->transform().position(), camPos), s,
                         nullptr, nullptr, 0});
    for (auto* l : lines)
        items.push_back({l->sortingOrder, glm::distance(l->transform().position(), camPos), nullptr,
                         l, nullptr, 0});
    // Systems with no live particles are left out, so they take no place in the order.
    for (auto* p : particles)
        if (p->particleCount() > 0)
            items.push_back({p->sortingOrder, glm::distance(p->transform().position(), camPos),
                             nullptr, nullptr, p, 0});
    // Ties keep collection order (the index), without stable_sort's scratch buffer.
    for (std::size_t i = 0; i < items.size(); ++i) items[i].index = static_cast<int>(i);
    // Lower sorting orders are drawn first, and within one order the farther items, so nearer ones
    // blend over them. Order 0 at distances 5 and 9 and order 1 at distance 20 are drawn as 9, 5,
    // 20. The index settles the remaining ties, so no two items compare equal.
    std::sort(items.begin(), items.end(), [](const TransparentItem& a, const TransparentItem& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (a.distance != b.distance)
            return a.distance > b.distance;
        return a.index < b.index;
    });
    return true;
}

void GlDevice::DrawTransparent(Renderer& renderer, const Camera& camera) {
    if (!CollectTransparent(renderer, camera))
        return;
    std::vector<glm::vec4>& masks = masks_;
    // Each entry is a mask's world position with its radius in w, and only masks on layers this
    // camera shows are taken. The list must be complete before OrderBlended and DrawSprite run, as
    // both choose the mask mode by whether it is empty.
    masks.clear();
    for (SpriteMask* m : renderer.masks())
        if (camera.cullingMask.Contains(m->gameObject().layer()))
            masks.emplace_back(m->transform().position(), m->WorldRadius());
    const std::filesystem::path& content = renderer.world().assets().contentDir();
    const glm::mat4 viewProj = camera.ViewProjectionMatrix();
    OrderBlended(transparent_, viewProj, content, !masks.empty());

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so meshes still hide what is behind them, but blended quads write
    // no depth, or a nearly clear one could cut out what is drawn after it.
    glDepthMask(GL_FALSE);
    batch_->Begin(viewProj);
    const CameraFrame frame{camera.transform().position(), camera.transform().right(),
                            camera.transform().up()};
    for (int drawIndex : blendedOrder_) {
        const TransparentItem& it = transparent_[static_cast<std::size_t>(drawIndex)];
        if (it.sprite != nullptr)
            DrawSprite(*it.sprite, content);
        else if (it.line != nullptr)
            DrawLine(*it.line, frame);
        else
            DrawParticles(*it.particles, frame);
    }
    // Quads wait in the batch until they are flushed, so this has to come before blending and the
    // depth mask are changed back.
    batch_->Flush();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

namespace {

// Column and row edges of a sprite's quad, in local units and texture coordinates: 9-slice when
// it is drawn sliced and has borders, else one cell.
struct SpriteCells {
    // Up to three cells need four edges; cell i lies between edges i and i + 1, so only the first
    // nx + 1 or ny + 1 entries are filled.
    float xs[4], ys[4], us[4], vs[4];
    int nx = 1, ny = 1;
};

SpriteCells CellsOf(glm::vec2 origin, glm::vec2 size, glm::vec2 uvMin, glm::vec2 uvMax) {
    SpriteCells c;
    c.xs[0] = origin.x, c.xs[1] = origin.x + size.x;
    c.ys[0] = origin.y, c.ys[1] = origin.y + size.y;
    c.us[0] = uvMin.x, c.us[1] = uvMax.x;
    c.vs[0] = uvMin.y, c.vs[1] = uvMax.y;
    return c;
}

// Splits the quad in three along each axis: the border strips keep their size and the middle
// stretches. Borders are in texture pixels, so 30 pixels at 100 pixels per unit are 0.3 units
// wide.
SpriteCells SlicedCellsOf(glm::vec2 origin, glm::vec2 size, glm::vec2 uvMin, glm::vec2 uvMax,
                          glm::vec4 border, float ppu, glm::vec2 texSize) {
    SpriteCells c;
    glm::vec4 b = border / ppu;  // left, bottom, right, top in local units
    // Shrinks the borders when they do not fit: two borders of 0.3 in a width of 0.3 give a factor
    // of 0.5, so they meet at 0.15 and the middle has no width. The small lower limit avoids
    // dividing by zero when an axis has no border.
    float sx = std::min(1.0f, size.x / std::max(1e-6f, b.x + b.z));
    float sy = std::min(1.0f, size.y / std::max(1e-6f, b.y + b.w));
    glm::vec4 uvb = border / glm::vec4(texSize, texSize);
    // A flipped sprite arrives with its minimum above its maximum, so the borders must step the
    // other way to go inwards: from 1 to 0 with a border of 0.25, the second edge is at 0.75.
    float du = uvMax.x >= uvMin.x ? 1.0f : -1.0f, dv = uvMax.y >= uvMin.y ? 1.0f : -1.0f;
    c.nx = c.ny = 3;
    c.xs[0] = origin.x, c.xs[1] = origin.x + b.x * sx, c.xs[2] = origin.x + size.x - b.z * sx,
    c.xs[3] = origin.x + size.x;
    c.ys[0] = origin.y, c.ys[1] = origin.y + b.y * sy, c.ys[2] = origin.y + size.y - b.w * sy,
    c.ys[3] = origin.y + size.y;
    c.us[0] = uvMin.x, c.us[1] = uvMin.x + du * uvb.x, c.us[2] = uvMax.x - du * uvb.z,
    c.us[3] = uvMax.x;
    c.vs[0] = uvMin.y, c.vs[1] = uvMin.y + dv * uvb.y, c.vs[2] = uvMax.y - dv * uvb.w,
    c.vs[3] = uvMax.y;
    return c;
}

}  // namespace

// Without a sprite this draws a plain coloured rectangle: the white texture, a centred pivot and
// the renderer's colour. With one, the texture rectangle, pivot, border and scale come from the
// sprite.
void GlDevice::DrawSprite(const SpriteRenderer& s, const std::filesystem::path& content) {
    Sprite* sprite = s.sprite.Get();
    glm::vec2 uvMin(0.0f), uvMax(1.0f), texSize(1.0f);
    GLuint tex = textures_->white().id;
    glm::vec2 pivot(0.5f);
    glm::vec4 border(0.0f);
    float ppu = 100.0f;
    if (sprite != nullptr) {
        FillSpriteSize(*sprite, content);
        const GlTexture& t = textures_->Get(content, sprite->texturePath, false);
        tex = t.id;
        texSize = glm::vec2(t.size);
        glm::vec4 r = sprite->textureRect;
        // A rectangle without width or height stands for the whole texture. Otherwise pixels
        // become fractions: x 64 and width 32 in a texture 128 wide run from 0.5 to 0.75.
        if (r.z > 0 && r.w > 0) {
            uvMin = glm::vec2(r.x, r.y) / texSize;
            uvMax = glm::vec2(r.x + r.z, r.y + r.w) / texSize;
        }
        pivot = sprite->pivot;
        border = sprite->border;
        ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    }
    glm::vec2 size = s.DrawnSize();
    // Flipping swaps texture coordinates and leaves the quad in place, so the sprite mirrors
    // within its own rectangle even when the pivot is off centre.
    if (s.flipX)
        std::swap(uvMin.x, uvMax.x);
    if (s.flipY)
        std::swap(uvMin.y, uvMax.y);
    auto mode = static_cast<GlSpriteBatch::MaskMode>(static_cast<int>(s.maskInteraction));
    batch_->SetMask(masks_.empty() && mode == GlSpriteBatch::MaskMode::VisibleOutside
                        ? GlSpriteBatch::MaskMode::None
                        : mode,
                    masks_);
    batch_->SetTexture(tex);
    const glm::mat4 model = s.transform().localToWorldMatrix();
    const glm::vec4 color = s.color.ToVec4();
    // The quad's lower-left corner in local units, placed so that the pivot falls on the
    // transform's position: size 2 with pivot 0.5 starts at -1.
    const glm::vec2 origin = -pivot * size;
    const SpriteCells c =
        s.drawMode != SpriteDrawMode::Simple && sprite != nullptr && sprite->HasBorder()
            ? SlicedCellsOf(origin, size, uvMin, uvMax, border, ppu, texSize)
            : CellsOf(origin, size, uvMin, uvMax);
    for (int j = 0; j < c.ny; ++j) {
        for (int i = 0; i < c.nx; ++i) {
            // Corners go round from the bottom-left and the texture coordinates below follow the
            // same order. They are moved to world space here, so sprites with different transforms
            // can share one draw.
            glm::vec3 corners[4] = {glm::vec3(model * glm::vec4(c.xs[i], c.ys[j], 0, 1)),
                                    glm::vec3(model * glm::vec4(c.xs[i + 1], c.ys[j], 0, 1)),
                                    glm::vec3(model * glm::vec4(c.xs[i + 1], c.ys[j + 1], 0, 1)),
                                    glm::vec3(model * glm::vec4(c.xs[i], c.ys[j + 1], 0, 1))};
            glm::vec2 uvs[4] = {{c.us[i], c.vs[j]},
                                {c.us[i + 1], c.vs[j]},
                                {c.us[i + 1], c.vs[j + 1]},
                                {c.us[i], c.vs[j + 1]}};
            batch_->Quad(corners, uvs, color);
        }
    }
}

// Builds a ribbon of quads that turns its flat side to the camera. Fewer than two points have no
// direction, so nothing is drawn.
void GlDevice::DrawLine(const LineRenderer& l, const CameraFrame& camera) {
    std::vector<glm::vec3>& points = points_;
    l.WorldPositions(points);
    if (points.size() < 2)
        return;
    batch_->SetMask(GlSpriteBatch::MaskMode::None, {});
    batch_->SetTexture(textures_->white().id);
    // The full length is needed first, because width and colour change with the distance along the
    // line and not with the point number.
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += glm::distance(points[i - 1], points[i]);
    float run = 0.0f;
    // The ribbon's sideways direction at a point, at right angles to both the line and the view.
    // An inner point uses the direction between its two neighbours, so the segments that meet
    // there share an edge and leave no gap. When the line points at the camera the cross product
    // vanishes, and the camera's right is used instead.
    auto sideAt = [&](std::size_t i) {
        glm::vec3 tangent =
            i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
        if (i > 0 && i + 1 < points.size())
            tangent = points[i + 1] - points[i - 1];
        glm::vec3 toCam = camera.position - points[i];
        glm::vec3 side = glm::cross(tangent, toCam);
        float len = glm::length(side);
        return len > 1e-6f ? side / len : camera.right;
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        float seg = glm::distance(points[i], points[i + 1]);
        // Segments of length 1 and 3 split the line at 0.25; with widths from 0.2 to 0.4 the width
        // there is 0.25, half of it to each side. A line whose points all coincide has no length
        // to divide by and uses 0 and 1.
        float t0 = total > 0 ? run / total : 0.0f;
        float t1 = total > 0 ? (run + seg) / total : 1.0f;
        run += seg;
        float w0 = (l.startWidth + (l.endWidth - l.startWidth) * t0) * 0.5f;
        float w1 = (l.startWidth + (l.endWidth - l.startWidth) * t1) * 0.5f;
        glm::vec4 c0 = LerpUnclamped(l.startColor, l.endColor, t0).ToVec4();
        glm::vec4 c1 = LerpUnclamped(l.startColor, l.endColor, t1).ToVec4();
        glm::vec3 s0 = sideAt(i) * w0, s1 = sideAt(i + 1) * w1;
        glm::vec3 corners[4] = {points[i] - s0, points[i + 1] - s1, points[i + 1] + s1,
                                points[i] + s0};
        glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        glm::vec4 colors[4] = {c0, c1, c1, c0};
        batch_->Quad(corners, uvs, colors);
    }
}

// Each particle is a square built on the camera's right and up axes, so it lies flat to the screen
// however the system is turned. Positions are used as world points without the system's transform,
// and half the size goes to each side.
void GlDevice::DrawParticles(const ParticleSystem& ps, const CameraFrame& camera) {
    batch_->SetMask(GlSpriteBatch::MaskMode::None, {});
    batch_->SetTexture(textures_->softDot().id);
    glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Particle& p : ps.particles()) {
        float h = ps.SizeAt(p) * 0.5f;
        glm::vec3 r = camera.right * h, u = camera.up * h;
        glm::vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                p.position - r + u};
        batch_->Quad(corners, uvs, ps.ColorAt(p).ToVec4());
    }
}

void GlDevice::DrawRecordingDot(glm::ivec2 size) {
    // A disc of one-row scissored clears: no shader or buffer for twenty-odd pixels.
    const int radius = std::max(4, std::min(size.x, size.y) / 60);
    // Three radii in from the top-right corner. At 540 by 960 the radius is 9 and the centre is at
    // (513, 933); on small targets the radius does not go below 4.
    const int cx = size.x - radius * 3, cy = size.y - radius * 3;
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0.9f, 0.1f, 0.1f, 1.0f);
    for (int y = -radius; y <= radius; ++y) {
        // Half the width of the circle at this row; the extra pixel in the scissor box is the
        // centre column, so the middle row of a radius of 9 is 19 wide.
        const int half = static_cast<int>(std::sqrt(static_cast<float>(radius * radius - y * y)));
        glScissor(cx - half, cy + y, half * 2 + 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // glClear is limited by the scissor box too, so leaving it on would confine the next frame's
    // clears to the last row.
    glDisable(GL_SCISSOR_TEST);
}

// Reads from the framebuffer that is bound for reading and resizes `rgba` to fit, so the caller's
// vector can be reused.
void GlDevice::ReadPixels(glm::ivec2 size, std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(size.x * size.y * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // GL returns the bottom row first, while images here start at the top: with three rows, row 0
    // is copied from row 2.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&raw[static_cast<std::size_t>(size.y - 1 - y) * row], row,
                    &rgba[static_cast<std::size_t>(y) * row]);
    // Alpha left over from clearing and blending is no part of the picture and would show as
    // see-through in an image, so each pixel is made opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

// A buffer shorter than width * height * 4 bytes is refused, since the encoder would read past its
// end; a longer one is accepted.
bool WritePng(const std::string& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    if (size.x <= 0 || size.y <= 0 || rgba.size() < static_cast<std::size_t>(size.x * size.y * 4)) {
        error = "no pixels to write";
        return false;
    }
    // Screenshots are written once and read back by tools, and a headless run waits for its
    // one: zlib's fastest setting, on two cores where there are.
    std::vector<unsigned char> png;
    std::FILE* out = nullptr;
    // The file is opened only after encoding has worked, so a failed encode does not empty a file
    // that already exists under that name.
    bool ok = EncodePng(size.x, size.y, rgba.data(), std::min(AllowedCoreCount(), 2), png) &&
              (out = std::fopen(file.c_str(), "wb")) != nullptr;
    if (out != nullptr) {
        ok = std::fwrite(png.data(), 1, png.size(), out) == png.size();
        // Buffered bytes may reach the disk only on closing, so a full disk can first show up
        // here. fclose stands to the left of `ok` so that the file is closed even after a failed
        // write.
        ok = std::fclose(out) == 0 && ok;
    }
    if (!ok) {
        error = "cannot write PNG '" + file + "'";
        return false;
    }
    return true;
}

}  // namespace engine
