#include "engine/render/GlSpriteBatch.h"

#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/Log.h"
#include "engine/render/GlShader.h"

namespace engine {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform int uAlphaTex;
uniform int uMaskMode;
uniform int uMaskCount;
uniform vec4 uMasks[4];
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uAlphaTex == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = vColor * t;
    if (uMaskMode != 0) {
        bool inside = false;
        for (int i = 0; i < uMaskCount; ++i)
            if (distance(vWorld, uMasks[i].xyz) < uMasks[i].w) inside = true;
        if (uMaskMode == 1 && !inside) discard;
        if (uMaskMode == 2 && inside) discard;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace

GlSpriteBatch::GlSpriteBatch() {
    std::string error;
    program_ = CompileGlProgram(kVertex, kFragment, error);
    if (program_ == 0) {
        LogError("sprite shader: " + error);
        return;
    }
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uTex_ = glGetUniformLocation(program_, "uTex");
    uAlphaTex_ = glGetUniformLocation(program_, "uAlphaTex");
    uMaskMode_ = glGetUniformLocation(program_, "uMaskMode");
    uMasks_ = glGetUniformLocation(program_, "uMasks");
    uMaskCount_ = glGetUniformLocation(program_, "uMaskCount");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    glBindVertexArray(0);
}

GlSpriteBatch::~GlSpriteBatch() {
    if (vbo_ != 0)
        glDeleteBuffers(1, &vbo_);
    if (vao_ != 0)
        glDeleteVertexArrays(1, &vao_);
    if (program_ != 0)
        glDeleteProgram(program_);
}

void GlSpriteBatch::Begin(const glm::mat4& viewProjection) {
    Flush();
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(uTex_, 0);
    maskMode_ = MaskMode::None;
    masks_.clear();
    texture_ = 0;
}

void GlSpriteBatch::SetTexture(std::uint32_t texture, bool alphaTexture) {
    if (texture == texture_ && alphaTexture == alphaTexture_)
        return;
    Flush();
    texture_ = texture;
    alphaTexture_ = alphaTexture;
}

void GlSpriteBatch::SetMask(MaskMode mode, const std::vector<glm::vec4>& discs) {
    if (mode == maskMode_ && discs == masks_)
        return;
    Flush();
    maskMode_ = mode;
    masks_ = discs;
    if (masks_.size() > kMaxMasks)
        masks_.resize(kMaxMasks);
}

void GlSpriteBatch::Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void GlSpriteBatch::Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4],
                         const glm::vec4& color) {
    const glm::vec4 colors[4] = {color, color, color, color};
    Quad(corners, uvs, colors);
}

void GlSpriteBatch::Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4],
                         const glm::vec4 colors[4]) {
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
        return;
    }
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(uAlphaTex_, alphaTexture_ ? 1 : 0);
    glUniform1i(uMaskMode_, static_cast<int>(maskMode_));
    glUniform1i(uMaskCount_, static_cast<int>(masks_.size()));
    if (!masks_.empty())
        glUniform4fv(uMasks_, static_cast<GLsizei>(masks_.size()), glm::value_ptr(masks_[0]));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(BatchVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
}

}  // namespace engine
