#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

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

// One coverage texture per font, pixel size and outline width, glyphs packed in shelves as
// they are first drawn. A full atlas starts over (its glyphs are packed again on demand).
class GlGlyphAtlas {
public:
    static constexpr int kSize = 1024;

    GlGlyphAtlas(FontFace& font, int pixelSize, int outlinePixels);
    ~GlGlyphAtlas();
    GlGlyphAtlas(const GlGlyphAtlas&) = delete;
    GlGlyphAtlas& operator=(const GlGlyphAtlas&) = delete;

    const AtlasGlyph& Get(char32_t codepoint);
    std::uint32_t texture() const { return texture_; }

private:
    void Reset();

    FontFace& font_;
    int pixelSize_;
    int outline_;
    std::uint32_t texture_ = 0;
    std::map<char32_t, AtlasGlyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

// Atlases by font, size and outline, created on first use.
class GlGlyphAtlasSet {
public:
    GlGlyphAtlas& Get(FontFace& font, int pixelSize, int outlinePixels);

private:
    std::map<std::tuple<FontFace*, int, int>, std::unique_ptr<GlGlyphAtlas>> atlases_;
};

}  // namespace engine
