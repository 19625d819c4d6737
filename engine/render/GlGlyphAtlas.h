#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class FontFace;

struct AtlasGlyph {
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    // Bitmap placement from the pen on the baseline, pixels, y up.
    glm::vec2 offsetMin{0.0f};
    glm::vec2 offsetMax{0.0f};
    bool empty = true;
};

// One coverage texture per font holding its glyphs at every pixel size and outline width, packed
// in shelves as they are first drawn: labels of different sizes (a number that pulses, its
// outline) then share a texture and a draw. The glyph table has its room from the start, so a
// glyph met for the first time allocates only while it is rasterised. A full atlas starts over
// (its glyphs are packed again on demand).
class GlGlyphAtlas {
public:
    static constexpr int kSize = 2048;

    explicit GlGlyphAtlas(FontFace& font);
    ~GlGlyphAtlas();
    GlGlyphAtlas(const GlGlyphAtlas&) = delete;
    GlGlyphAtlas& operator=(const GlGlyphAtlas&) = delete;

    const AtlasGlyph& Get(char32_t codepoint, int pixelSize, int outlinePixels);
    std::uint32_t texture() const { return texture_; }

private:
    struct Slot {
        std::uint64_t key = 0;  // 0: free
        AtlasGlyph glyph;
    };
    static constexpr std::size_t kSlots = 8192;  // a power of two
    static constexpr std::size_t kMaxGlyphs = kSlots * 3 / 4;

    void Reset();
    AtlasGlyph Pack(char32_t codepoint, int pixelSize, int outlinePixels);

    FontFace& font_;
    std::uint32_t texture_ = 0;
    std::vector<Slot> slots_;
    std::size_t glyphCount_ = 0;
    std::vector<std::uint8_t> flipped_;  // reused for uploads
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

// Atlases by font, created on first use.
class GlGlyphAtlasSet {
public:
    GlGlyphAtlas& Get(FontFace& font);

private:
    std::map<FontFace*, std::unique_ptr<GlGlyphAtlas>> atlases_;
};

}  // namespace engine
