#include "engine/render/GlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <epoxy/gl.h>
#include <stb_image.h>

#include "engine/platform/Log.h"

namespace engine {

namespace {

GLuint Upload(int w, int h, const unsigned char* rgba, bool repeat, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

}  // namespace

GlTextureCache::GlTextureCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = {Upload(1, 1, white, true, false), {1, 1}};
    const int n = 64;
    std::vector<unsigned char> dot(static_cast<std::size_t>(n * n * 4));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
            unsigned char* p = &dot[static_cast<std::size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(a * 255.0f);
        }
    }
    softDot_ = {Upload(n, n, dot.data(), false, false), {n, n}};
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, t] : textures_)
        if (t.id != white_.id)
            glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_.id);
    glDeleteTextures(1, &softDot_.id);
}

const GlTexture& GlTextureCache::Get(const std::filesystem::path& file, bool repeat) {
    std::string key = file.string() + (repeat ? "|r" : "|c");
    auto it = textures_.find(key);
    if (it != textures_.end())
        return it->second;
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    GlTexture texture = white_;
    if (pixels == nullptr) {
        LogWarning("cannot read texture '" + file.string() + "'; drawing it white");
    } else {
        texture = {Upload(w, h, pixels, repeat, true), {w, h}};
        stbi_image_free(pixels);
    }
    return textures_.emplace(key, texture).first->second;
}

}  // namespace engine
