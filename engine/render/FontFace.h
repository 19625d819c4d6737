#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/TextLayout.h"

namespace engine {

// A coverage bitmap of one glyph, rows top to bottom, one byte per pixel.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    // Top-left of the bitmap from the pen on the baseline, pixels, y up.
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> pixels;
};

// A TrueType/OpenType face read by FreeType. Sizes are rounded to whole pixels (at least 1);
// metrics are cached per character and size. Not thread-safe.
class FontFace : public GlyphSource {
public:
    // Null (and `error` set) when the file cannot be read as a font.
    static std::unique_ptr<FontFace> Open(const std::filesystem::path& file, std::string& error);
    ~FontFace() override;

    const std::filesystem::path& file() const { return file_; }

    GlyphMetrics Metrics(char32_t codepoint, float pixelSize) override;
    float Ascent(float pixelSize) override;
    float Descent(float pixelSize) override;
    float LineHeight(float pixelSize) override;

    // Renders the glyph; outlinePixels > 0 renders only a stroke of that width around it
    // (the outline drawn behind the fill).
    GlyphBitmap Rasterize(char32_t codepoint, int pixelSize, int outlinePixels = 0);

    // Whole pixels a requested size maps to.
    static int PixelSizeOf(float pixelSize);

    // The default UI font: DejaVu Sans Bold from the system (fonts-dejavu-core).
    static std::filesystem::path DefaultFontFile();
    // A font named by content path: the content file if it exists, else the system font file
    // of the same name, else the default font.
    static std::filesystem::path ResolveFontFile(const std::filesystem::path& contentDir,
                                                 const std::string& contentPath);

private:
    FontFace() = default;
    bool SetSize(int pixels);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::filesystem::path file_;
    std::map<std::pair<char32_t, int>, GlyphMetrics> metrics_;
    int currentSize_ = -1;
};

// Process-wide cache of opened faces by file; null (with one logged warning) when unusable.
FontFace* GetFontFace(const std::filesystem::path& file);

}  // namespace engine
