/*
 * Rasterises glyphs on demand into one single-channel texture per font and remembers where each
 * landed. Get probes an open-addressed table and on a miss has Pack rasterise and upload the
 * glyph, then stores the result. Table and shelf position describe the same texture, so Reset
 * clears them together.
 */
#include "engine/render/GlGlyphAtlas.h"

#include <algorithm>
#include <cstdlib>

#include <epoxy/gl.h>

#include "engine/render/FontFace.h"

namespace engine {

namespace {

// Code point, pixel size and outline width in one key; never 0 (the size is at least 1).
std::uint64_t KeyOf(char32_t codepoint, int pixelSize, int outlinePixels) {
    // Code point 65 at size 32 with outline 2 gives 0x4100200002.
    return (static_cast<std::uint64_t>(codepoint) << 32) |
           (static_cast<std::uint64_t>(pixelSize & 0xffff) << 16) |
           static_cast<std::uint64_t>(outlinePixels & 0xffff);
}

// The table index is the low 13 bits, which in the raw key come from the outline width alone;
// without mixing, all characters of one width would start at the same slot.
std::size_t HashOf(std::uint64_t key) {
    key ^= key >> 29;
    key *= 0xbf58476d1ce4e5b9ull;
    key ^= key >> 32;
    return static_cast<std::size_t>(key);
}

}  // namespace

GlGlyphAtlas::GlGlyphAtlas(FontFace& font) : font_(font), slots_(kSlots) {
    glGenTextures(1, &texture_);
    Reset();
}

GlGlyphAtlas::~GlGlyphAtlas() {
    glDeleteTextures(1, &texture_);
}

void GlGlyphAtlas::Reset() {
    // Never written, so the pages read are the kernel's shared zero page: no 4 MB to clear per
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
    std::fill(slots_.begin(), slots_.end(), Slot{});
    glyphCount_ = 0;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

// The reference points into the table, so a later call that starts the atlas over overwrites it.
const AtlasGlyph& GlGlyphAtlas::Get(char32_t codepoint, int pixelSize, int outlinePixels) {
    const std::uint64_t key = KeyOf(codepoint, pixelSize, outlinePixels);
    std::size_t i = HashOf(key) & (kSlots - 1);
    while (slots_[i].key != 0) {
        if (slots_[i].key == key)
            return slots_[i].glyph;
        i = (i + 1) & (kSlots - 1);
    }
    // Starting over at 6144 of the 8192 slots leaves free ones to end the probe loop above.
    if (glyphCount_ >= kMaxGlyphs) {
        Reset();
        i = HashOf(key) & (kSlots - 1);
    }
    AtlasGlyph g = Pack(codepoint, pixelSize, outlinePixels);
    if (glyphCount_ == 0) {
        // Packing started the texture over: the slot found before is gone with the rest.
        i = HashOf(key) & (kSlots - 1);
    }
    slots_[i].key = key;
    slots_[i].glyph = g;
    ++glyphCount_;
    return slots_[i].glyph;
}

AtlasGlyph GlGlyphAtlas::Pack(char32_t codepoint, int pixelSize, int outlinePixels) {
    GlyphBitmap bm = font_.Rasterize(codepoint, pixelSize, outlinePixels);
    AtlasGlyph g;
    // Blank or oversized bitmaps take no space and stay marked empty; Get still caches them, so
    // they are not rasterised at each use.
    if (bm.width <= 0 || bm.height <= 0 || bm.width + 2 > kSize || bm.height + 2 > kSize)
        return g;
    if (shelfX_ + bm.width + 1 > kSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + bm.height + 1 > kSize)
        Reset();
    // The blank texel between glyphs keeps linear filtering from mixing neighbours: in a fresh
    // atlas a 10 by 12 glyph goes to (1, 1), shelfX_ becomes 11 and the next starts at x = 12.
    int x = shelfX_ + 1, y = shelfY_ + 1;
    // Rows bottom-up so that v grows upwards like the screen.
    flipped_.resize(bm.pixels.size());
    for (int r = 0; r < bm.height; ++r)
        std::copy_n(&bm.pixels[static_cast<std::size_t>((bm.height - 1 - r) * bm.width)], bm.width,
                    &flipped_[static_cast<std::size_t>(r * bm.width)]);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bm.width, bm.height, GL_RED, GL_UNSIGNED_BYTE,
                    flipped_.data());
    shelfX_ = x + bm.width;
    shelfHeight_ = std::max(shelfHeight_, bm.height + 1);
    const float inv = 1.0f / kSize;
    g.uvMin = {x * inv, y * inv};
    g.uvMax = {(x + bm.width) * inv, (y + bm.height) * inv};
    // With top 9 and height 12 the quad spans y from -3 to 9.
    g.offsetMin = {static_cast<float>(bm.left), static_cast<float>(bm.top - bm.height)};
    g.offsetMax = {static_cast<float>(bm.left + bm.width), static_cast<float>(bm.top)};
    g.empty = false;
    return g;
}

// Atlases are keyed by the font's address and keep a reference to it, so a font must outlive the
// use of its atlas.
GlGlyphAtlas& GlGlyphAtlasSet::Get(FontFace& font) {
    auto it = atlases_.find(&font);
    if (it != atlases_.end())
        return *it->second;
    auto atlas = std::make_unique<GlGlyphAtlas>(font);
    GlGlyphAtlas& ref = *atlas;
    atlases_.emplace(&font, std::move(atlas));
    return ref;
}

}  // namespace engine
