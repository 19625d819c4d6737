#include "engine/render/GlSpriteBatch.h"

#include <algorithm>
#include <string>
#include <utility>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/Log.h"
#include "engine/render/GlShader.h"

namespace engine {

namespace {

const char* kVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTex;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
flat out int vTex;
void main() {
    vUv = aUv;
    vColor = aColor;
    vTex = int(aTex + 0.5);
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The fragment shader: `@SLOTS@` samplers, their `@SAMPLE@` choice and the `@MASK@` cut filled
// in below. The software renderer runs every side of a branch and every loop on each pixel, so
// a draw with one texture or without a mask takes a program without the other sampler or the
// mask loop.
const char* kFragment = R"(in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
flat in int vTex;
uniform sampler2D uTex[@SLOTS@];
uniform int uMaskMode;
uniform int uMaskCount;
uniform vec4 uMasks[4];
out vec4 fragColor;
// Sampler arrays take only constant indices here. The branch is on a per-triangle value and
// vUv is interpolated whichever branch runs, so the implicit derivatives hold (explicit ones
// cost the software renderer a level of detail per pixel instead of per quad).
vec4 Sample(int slot) {
@SAMPLE@}
void main() {
    vec4 t = Sample(vTex % @SLOTS@);
    if (vTex >= @SLOTS@) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = vColor * t;
@MASK@    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

const char* kMaskCut = R"(    if (uMaskMode != 0) {
        bool inside = false;
        for (int i = 0; i < uMaskCount; ++i)
            if (distance(vWorld, uMasks[i].xyz) < uMasks[i].w) inside = true;
        if (uMaskMode == 1 && !inside) discard;
        if (uMaskMode == 2 && inside) discard;
    }
)";

std::string FragmentSource(int slots, bool mask) {
    std::string fragment = kFragment;
    std::string sample;
    for (int i = 0; i + 1 < slots; ++i)
        sample += "    if (slot == " + std::to_string(i) + ") return texture(uTex[" +
                  std::to_string(i) + "], vUv);\n";
    sample += "    return texture(uTex[" + std::to_string(slots - 1) + "], vUv);\n";
    for (auto [key, value] : {std::pair<std::string, std::string>{"@SLOTS@", std::to_string(slots)},
                              {"@SAMPLE@", sample},
                              {"@MASK@", mask ? kMaskCut : ""}})
        for (std::size_t at = fragment.find(key); at != std::string::npos; at = fragment.find(key))
            fragment.replace(at, key.size(), value);
    return fragment;
}

// Below this alpha on every vertex the fragment shader discards every pixel.
constexpr float kInvisibleAlpha = 0.001f;

}  // namespace

bool QuadHiddenByDiscs(const glm::vec3 corners[4], const glm::mat4& viewProjection,
                       const std::vector<glm::vec4>& discs) {
    // Clipped against -w <= x, y <= w in clip space (the side planes also keep w >= 0); clip
    // coordinates are linear in the world position, so each cut point is found in both.
    struct Point {
        glm::vec3 world;
        glm::vec4 clip;
    };
    constexpr int kMaxPoints = 8;
    Point a[kMaxPoints], b[kMaxPoints];
    int count = 4;
    for (int i = 0; i < 4; ++i) a[i] = {corners[i], viewProjection * glm::vec4(corners[i], 1.0f)};
    Point* in = a;
    Point* out = b;
    for (int plane = 0; plane < 4 && count > 0; ++plane) {
        const int axis = plane / 2;
        const float sign = plane % 2 == 0 ? 1.0f : -1.0f;
        auto inside = [&](const Point& p) { return p.clip.w + sign * p.clip[axis]; };
        int made = 0;
        for (int i = 0; i < count && made < kMaxPoints; ++i) {
            const Point& p = in[i];
            const Point& q = in[(i + 1) % count];
            const float dp = inside(p), dq = inside(q);
            if (dp >= 0.0f)
                out[made++] = p;
            if ((dp >= 0.0f) != (dq >= 0.0f) && made < kMaxPoints) {
                const float t = dp / (dp - dq);
                out[made++] = {p.world + (q.world - p.world) * t, p.clip + (q.clip - p.clip) * t};
            }
        }
        count = made;
        std::swap(in, out);
    }
    if (count == 0)
        return true;
    for (const glm::vec4& disc : discs) {
        // The shader keeps what is not nearer than the radius; a thousandth of it spares
        // rounding in the interpolated positions.
        const float reach = disc.w * 0.999f;
        if (reach <= 0.0f)
            continue;
        bool all = true;
        for (int i = 0; i < count && all; ++i) {
            const glm::vec3 d = in[i].world - glm::vec3(disc);
            all = glm::dot(d, d) < reach * reach;
        }
        if (all)
            return true;
    }
    return false;
}

GlSpriteBatch::GlSpriteBatch() {
    // One sampler, no mask; all samplers, no mask; all samplers with the mask (only covers
    // are masked, and they rarely share a draw with anything).
    const struct {
        int slots;
        bool mask;
    } variants[kPrograms] = {{1, false}, {kTextureSlots, false}, {kTextureSlots, true}};
    for (int i = 0; i < kPrograms; ++i) {
        Program& p = programs_[i];
        p.slots = variants[i].slots;
        std::string error;
        p.id = CompileGlProgram(kVertex, FragmentSource(p.slots, variants[i].mask).c_str(), error);
        if (p.id == 0) {
            LogError("sprite shader: " + error);
            for (Program& made : programs_)
                if (made.id != 0)
                    glDeleteProgram(made.id);
            programs_ = {};
            return;
        }
        p.uViewProj = glGetUniformLocation(p.id, "uViewProj");
        p.uTex = glGetUniformLocation(p.id, "uTex");
        p.uMaskMode = glGetUniformLocation(p.id, "uMaskMode");
        p.uMasks = glGetUniformLocation(p.id, "uMasks");
        p.uMaskCount = glGetUniformLocation(p.id, "uMaskCount");
    }
    program_ = programs_[0].id;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, texture)));
    glBindVertexArray(0);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &blank_);
    glBindTexture(GL_TEXTURE_2D, blank_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlSpriteBatch::~GlSpriteBatch() {
    if (blank_ != 0)
        glDeleteTextures(1, &blank_);
    if (vbo_ != 0)
        glDeleteBuffers(1, &vbo_);
    if (vao_ != 0)
        glDeleteVertexArrays(1, &vao_);
    for (Program& p : programs_)
        if (p.id != 0)
            glDeleteProgram(p.id);
}

void GlSpriteBatch::Begin(const glm::mat4& viewProjection) {
    Flush();
    viewProjection_ = viewProjection;
    maskMode_ = MaskMode::None;
    masks_.clear();
    slotCount_ = 0;
    texture_ = 0;
    alphaTexture_ = false;
    currentBound_ = false;
    if (program_ == 0)
        return;
    GLint units[kTextureSlots];
    for (int i = 0; i < kTextureSlots; ++i) units[i] = i;
    for (const Program& p : programs_) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1iv(p.uTex, p.slots, units);
    }
}

void GlSpriteBatch::SetTexture(std::uint32_t texture, bool alphaTexture) {
    texture_ = texture;
    alphaTexture_ = alphaTexture;
    int slot = 0;
    while (slot < slotCount_ && slots_[slot] != texture) ++slot;
    if (slot == slotCount_) {
        if (slotCount_ == kTextureSlots) {
            Flush();
            slot = 0;
        }
        slots_[slot] = texture;
        slotCount_ = slot + 1;
    }
    current_ = static_cast<float>(slot + (alphaTexture ? kTextureSlots : 0));
    currentBound_ = true;
}

void GlSpriteBatch::SetMask(MaskMode mode, const std::vector<glm::vec4>& discs) {
    // Without a mask the discs cut nothing: unmasked triangles share a draw whatever discs
    // their callers pass.
    if (mode == MaskMode::None) {
        if (maskMode_ == MaskMode::None)
            return;
        Flush();
        maskMode_ = mode;
        masks_.clear();
        return;
    }
    const std::size_t count = std::min(discs.size(), static_cast<std::size_t>(kMaxMasks));
    if (mode == maskMode_ &&
        std::equal(discs.begin(), discs.begin() + count, masks_.begin(), masks_.end()))
        return;
    Flush();
    maskMode_ = mode;
    masks_.assign(discs.begin(), discs.begin() + count);
}

void GlSpriteBatch::Push(const BatchVertex& v) {
    if (!currentBound_)
        SetTexture(texture_, alphaTexture_);
    vertices_.push_back({v.position, v.uv, v.color, current_});
}

void GlSpriteBatch::Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    if (a.color.w <= kInvisibleAlpha && b.color.w <= kInvisibleAlpha &&
        c.color.w <= kInvisibleAlpha) {
        ++skipped_;
        return;
    }
    Push(a);
    Push(b);
    Push(c);
}

void GlSpriteBatch::Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4],
                         const glm::vec4& color) {
    const glm::vec4 colors[4] = {color, color, color, color};
    Quad(corners, uvs, colors);
}

void GlSpriteBatch::Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4],
                         const glm::vec4 colors[4]) {
    // A cover with a hole that takes in all of the view (a level transition at rest) would
    // run the shader on every pixel only to discard it.
    const bool invisible = colors[0].w <= kInvisibleAlpha && colors[1].w <= kInvisibleAlpha &&
                           colors[2].w <= kInvisibleAlpha && colors[3].w <= kInvisibleAlpha;
    if (invisible || (maskMode_ == MaskMode::VisibleOutside &&
                      QuadHiddenByDiscs(corners, viewProjection_, masks_))) {
        ++skipped_;
        return;
    }
    BatchVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], uvs[i], colors[i]};
    Triangle(v[0], v[1], v[2]);
    Triangle(v[0], v[2], v[3]);
}

void GlSpriteBatch::Rect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                         const glm::vec4& color) {
    const glm::vec3 c[4] = {
        {min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}};
    const glm::vec2 uv[4] = {
        {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    Quad(c, uv, color);
}

void GlSpriteBatch::Flush() {
    if (vertices_.empty() || program_ == 0) {
        vertices_.clear();
        ClearSlots();
        return;
    }
    const bool masked = maskMode_ != MaskMode::None;
    const Program& p = programs_[masked ? 2 : slotCount_ <= 1 ? 0 : 1];
    glUseProgram(p.id);
    // Unused slots hold one fixed texture: the software renderer compiles a shader variant per
    // combination of the bound textures' formats and sampling, and empty slots would add more.
    for (int i = 0; i < p.slots; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, i < slotCount_ ? slots_[i] : blank_);
    }
    glActiveTexture(GL_TEXTURE0);
    if (masked) {
        glUniform1i(p.uMaskMode, static_cast<int>(maskMode_));
        glUniform1i(p.uMaskCount, static_cast<int>(masks_.size()));
        if (!masks_.empty())
            glUniform4fv(p.uMasks, static_cast<GLsizei>(masks_.size()), glm::value_ptr(masks_[0]));
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GpuVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
    ClearSlots();
}

void GlSpriteBatch::ClearSlots() {
    // A draw binds only the textures its triangles use (fewer shader variants in the software
    // renderer, which compiles one per combination of bound textures); what was chosen last
    // comes back with the next triangle.
    slotCount_ = 0;
    currentBound_ = false;
}

}  // namespace engine
