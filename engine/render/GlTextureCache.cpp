/*
 * Decodes image files with stb_image, uploads them as RGBA8 textures and hands the same entry back
 * on later requests. A lookup goes from content folder to wrap mode to file name; a miss decodes
 * the file and uploads it with mip levels averaged on the CPU. The white texture has to exist
 * before any lookup, because a failed load stores a copy of its entry under the file's own key.
 * Clean-up therefore has to tell those copies from textures that belong to their entry.
 */
#include "engine/render/GlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <epoxy/gl.h>
#include <stb_image.h>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// Mipmaps are made here rather than with glGenerateMipmap: on the software renderer that
// compiles a blit shader, which costs more than the whole first frame.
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
        std::vector<unsigned char> chain;
        BuildMipChain(w, h, rgba, chain);
        std::size_t offset = 0;
        int level = 0;
        // The chain carries no sizes, so this halving must match BuildMipChain's step for step. A
        // 5 x 3 image gives 2 x 1 at offset 0 and 1 x 1 at offset 8, as levels 1 and 2.
        while (w > 1 || h > 1) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         chain.data() + offset);
            offset += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; a larger texture with just its base level
        // would count as incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

}  // namespace

void BuildMipChain(int width, int height, const unsigned char* rgba,
                   std::vector<unsigned char>& chain) {
    // A 1 x 1 image leaves the chain empty; 4 x 2 gives 2 x 1 and 1 x 1, 12 bytes in all.
    chain.clear();
    const unsigned char* src = rgba;
    std::size_t srcOffset = 0;
    bool fromChain = false;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        const std::size_t dstOffset = chain.size();
        chain.resize(dstOffset + static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4);
        // Taken afresh after the resize, which may have moved the storage the previous level lies
        // in.
        if (fromChain)
            src = chain.data() + srcOffset;
        unsigned char* dst = chain.data() + dstOffset;
        for (int y = 0; y < nh; ++y) {
            // The clamp acts once a side is down to 1: both samples then read the same row or
            // column, so a 4 x 1 level averages pairs along its width.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (int c = 0; c < 4; ++c) {
                    const auto at = [&](int px, int py) {
                        return static_cast<int>(
                            src[(static_cast<std::size_t>(py) * w + px) * 4 + c]);
                    };
                    // Adding 2 rounds to nearest: 1, 1, 0, 0 gives 1, where plain division would
                    // give 0 and darken level after level.
                    const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    dst[(static_cast<std::size_t>(y) * nw + x) * 4 + c] =
                        static_cast<unsigned char>((sum + 2) / 4);
                }
            }
        }
        srcOffset = dstOffset;
        fromChain = true;
        w = nw;
        h = nh;
    }
}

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
            // Opaque out to two thirds of the radius, then a linear fall to 0 at the rim: d = 0.9
            // stores alpha 76. The corners, beyond d = 1, clamp to 0.
            float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
            unsigned char* p = &dot[static_cast<std::size_t>((y * n + x) * 4)];
            // White even where transparent, so that linear filtering brings no dark fringe into
            // the rim.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(a * 255.0f);
        }
    }
    softDot_ = {Upload(n, n, dot.data(), false, false), {n, n}};
}

GlTextureCache::~GlTextureCache() {
    // Entries of failed loads share the white id, which is deleted once, after the loop.
    for (auto& [dir, folder] : folders_)
        for (const Files* files : {&folder.repeat, &folder.clamp})
            for (auto& [file, t] : *files)
                if (t.id != white_.id)
                    glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_.id);
    glDeleteTextures(1, &softDot_.id);
}

const GlTexture& GlTextureCache::Get(const std::filesystem::path& contentDir, std::string_view file,
                                     bool repeat) {
    auto dir = folders_.find(std::string_view(contentDir.native()));
    if (dir == folders_.end())
        dir = folders_.emplace(contentDir.native(), Folder{}).first;
    // Wrapping is a property of the texture object, so a file used both ways is uploaded twice.
    Files& files = repeat ? dir->second.repeat : dir->second.clamp;
    auto it = files.find(file);
    if (it != files.end())
        return it->second;
    const std::string path = (contentDir / file).string();
    int w = 0, h = 0, channels = 0;
    // Puts the bottom row first, where GL has v = 0. The flag is stb_image's global state, so it
    // is set before each load.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    // A failure is stored like a success, so the file is not read again nor the warning repeated
    // at each draw.
    GlTexture texture = white_;
    if (pixels == nullptr) {
        LogWarning("cannot read texture '" + path + "'; drawing it white");
    } else {
        texture = {Upload(w, h, pixels, repeat, true), {w, h}};
        stbi_image_free(pixels);
    }
    // Map nodes do not move, so the returned reference outlives later insertions.
    return files.emplace(std::string(file), texture).first->second;
}

}  // namespace engine
