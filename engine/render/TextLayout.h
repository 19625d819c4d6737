#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/Color.h"
#include "engine/render/RichText.h"

namespace engine {

// Horizontal metrics of one character at a pixel size, in pixels.
struct GlyphMetrics {
    float advance = 0.0f;
    // Offset of the bitmap's top-left from the pen on the baseline (y up), and its size.
    glm::vec2 bearing{0.0f};
    glm::vec2 size{0.0f};
};

// Font metrics the layout needs; FontFace answers them from FreeType, tests may fake them.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual GlyphMetrics Metrics(char32_t codepoint, float pixelSize) = 0;
    // Above the baseline, positive.
    virtual float Ascent(float pixelSize) = 0;
    // Below the baseline, positive.
    virtual float Descent(float pixelSize) = 0;
    virtual float LineHeight(float pixelSize) = 0;
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextLayoutSettings {
    // The rectangle's size in pixels; the layout's origin is its bottom-left corner.
    glm::vec2 rectSize{0.0f};
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool wordWrap = true;
    // Pixels per label unit: element sizes are multiplied by it.
    float scale = 1.0f;
    // Width / height of each inline sprite index (1 when unknown).
    std::vector<float> spriteAspects;
};

struct PlacedElement {
    RichTextElement element;
    // Pen position on the baseline, pixels from the rect's bottom-left, y up.
    glm::vec2 pen{0.0f};
    float pixelSize = 0.0f;
    float advance = 0.0f;
    // The quad to draw (glyph bitmap or sprite), pixels; empty for spaces.
    glm::vec2 quadMin{0.0f};
    glm::vec2 quadMax{0.0f};
    int line = 0;
};

struct TextLayoutResult {
    std::vector<PlacedElement> elements;
    std::vector<float> lineWidths;
    // Bounds of the whole text block (lines' widths and heights).
    glm::vec2 size{0.0f};
};

// Lays out parsed rich text: lines broken at line breaks and, with wordWrap, at spaces before a
// word that would overflow the width (a word longer than the width is broken between
// characters); each line aligned, the block placed vertically. An inline sprite is as tall as
// its line's font size and as wide as its aspect says, sits on the baseline (lowered by the
// descent) and advances the pen by its width.
TextLayoutResult LayoutText(const std::vector<RichTextElement>& elements, GlyphSource& glyphs,
                            const TextLayoutSettings& settings);
// The same into `result`, whose storage is reused.
void LayoutText(const std::vector<RichTextElement>& elements, GlyphSource& glyphs,
                const TextLayoutSettings& settings, TextLayoutResult& result);

}  // namespace engine
