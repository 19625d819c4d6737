#include "engine/render/GlGlyphAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/FontFace.h"

namespace engine {

GlGlyphAtlas::GlGlyphAtlas(FontFace& font, int pixelSize, int outlinePixels)
    : font_(font), pixelSize_(pixelSize), outline_(outlinePixels) {
    glGenTextures(1, &texture_);
    Reset();
}

GlGlyphAtlas::~GlGlyphAtlas() {
    glDeleteTextures(1, &texture_);
}

void GlGlyphAtlas::Reset() {
    // Never written, so the pages read are the kernel's shared zero page: no 1 MB to clear per
    // atlas.
    static const void* const zero = std::calloc(static_cast<std::size_t>(kSize * kSize), 1);
    std::vector<std::uint8_t> fallback;
    if (zero == nullptr)
        fallback.resize(static_cast<std::size_t>(kSize * kSize), 0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 zero != nullptr ? zero : fallback.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

const AtlasGlyph& GlGlyphAtlas::Get(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end())
        return it->second;
    GlyphBitmap bm = font_.Rasterize(codepoint, pixelSize_, outline_);
    AtlasGlyph g;
    if (bm.width > 0 && bm.height > 0 && bm.width + 2 <= kSize && bm.height + 2 <= kSize) {
        if (shelfX_ + bm.width + 1 > kSize) {
            shelfX_ = 0;
            shelfY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + bm.height + 1 > kSize) {
            Reset();
        }
        int x = shelfX_ + 1, y = shelfY_ + 1;
        // Rows bottom-up so that v grows upwards like the screen.
        std::vector<std::uint8_t> flipped(bm.pixels.size());
        for (int r = 0; r < bm.height; ++r)
            std::copy_n(&bm.pixels[static_cast<std::size_t>((bm.height - 1 - r) * bm.width)],
                        bm.width, &flipped[static_cast<std::size_t>(r * bm.width)]);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bm.width, bm.height, GL_RED, GL_UNSIGNED_BYTE,
                        flipped.data());
        shelfX_ = x + bm.width;
        shelfHeight_ = std::max(shelfHeight_, bm.height + 1);
        const float inv = 1.0f / kSize;
        g.uvMin = {x * inv, y * inv};
        g.uvMax = {(x + bm.width) * inv, (y + bm.height) * inv};
        g.offsetMin = {static_cast<float>(bm.left), static_cast<float>(bm.top - bm.height)};
        g.offsetMax = {static_cast<float>(bm.left + bm.width), static_cast<float>(bm.top)};
        g.empty = false;
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

GlGlyphAtlas& GlGlyphAtlasSet::Get(FontFace& font, int pixelSize, int outlinePixels) {
    auto key = std::make_tuple(&font, pixelSize, outlinePixels);
    auto it = atlases_.find(key);
    if (it != atlases_.end())
        return *it->second;
    auto atlas = std::make_unique<GlGlyphAtlas>(font, pixelSize, outlinePixels);
    GlGlyphAtlas& ref = *atlas;
    atlases_.emplace(key, std::move(atlas));
    return ref;
}

}  // namespace engine
