/*
 * Lays rich text elements out in a rectangle, with y pointing up from its bottom edge. LayoutText
 * measures every element, breaks them into lines, measures the lines, then places them. The order
 * matters: line widths come from the pen positions BreakLines sets, and vertical alignment needs
 * the height of the whole block. All steps work in place on the result's elements, whose pens and
 * quads are relative until PlaceLines moves them to their final spot.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

bool IsSpace(const PlacedElement& p) {
    const RichTextElement& e = p.element;
    // Only these two allow a wrap after them and are left out of a line's width.
    return e.kind == RichTextElement::Kind::Glyph && (e.codepoint == U' ' || e.codepoint == U'\t');
}

struct Line {
    // Half open: `end` is one past the last element, and a line break belongs to the line it ends.
    std::size_t begin = 0, end = 0;  // into placed
    float width = 0.0f;
    float maxSize = 0.0f;
};

// An element's size and advance at the layout's scale, before it is placed.
PlacedElement Measure(const RichTextElement& e, GlyphSource& glyphs,
                      const TextLayoutSettings& settings) {
    PlacedElement p;
    p.element = e;
    p.pixelSize = std::max(0.0f, e.size * settings.scale);
    if (e.kind == RichTextElement::Kind::Glyph) {
        GlyphMetrics m = glyphs.Metrics(e.codepoint == U'\t' ? U' ' : e.codepoint, p.pixelSize);
        p.advance = m.advance;
        // The quad is relative to a pen on the baseline, and bearing.y is the glyph's top. A
        // bearing of (1, 10) and a size of (8, 12) give (1, -2) to (9, 10).
        p.quadMin = {m.bearing.x, m.bearing.y - m.size.y};
        p.quadMax = {m.bearing.x + m.size.x, m.bearing.y};
    } else if (e.kind == RichTextElement::Kind::Sprite) {
        float aspect = 1.0f;
        if (e.spriteIndex >= 0 && e.spriteIndex < static_cast<int>(settings.spriteAspects.size()))
            aspect = settings.spriteAspects[static_cast<std::size_t>(e.spriteIndex)];
        float h = p.pixelSize;
        float w = h * aspect;
        // Lowers the icon by half the descent so it sits with the text. At size 20, aspect 1.5 and
        // descent 4 it spans 30 across and -2 to 18 in height.
        float drop = glyphs.Descent(p.pixelSize) * 0.5f;
        p.advance = w;
        p.quadMin = {0.0f, -drop};
        p.quadMax = {w, h - drop};
    }
    return p;
}

// Breaks the measured elements into lines at line breaks and, when wrapping, after the last
// space that keeps a line inside the width; sets each element's pen x within its line.
void BreakLines(std::vector<PlacedElement>& placed, const TextLayoutSettings& settings,
                std::vector<Line>& lines) {
    lines.clear();
    const float maxWidth = settings.rectSize.x;
    Line line;
    float pen = 0.0f;
    std::size_t lastBreak = SIZE_MAX;  // index of the last space on the line
    auto finish = [&](std::size_t end) {
        line.end = end;
        lines.push_back(line);
        line = Line{};
        line.begin = end;
        pen = 0.0f;
        lastBreak = SIZE_MAX;
    };
    for (std::size_t i = 0; i < placed.size(); ++i) {
        PlacedElement& p = placed[i];
        if (p.element.kind == RichTextElement::Kind::LineBreak) {
            p.line = static_cast<int>(lines.size());
            finish(i + 1);
            continue;
        }
        // Spaces never start a new line but hang past the edge. The i > line.begin test lets an
        // element wider than the rectangle stand alone instead of leaving an empty line before it.
        bool overflow = settings.wordWrap && maxWidth > 0.0f && pen + p.advance > maxWidth &&
                        !IsSpace(p) && i > line.begin;
        if (overflow) {
            if (lastBreak != SIZE_MAX && lastBreak >= line.begin) {
                // Wrap after the last space: re-flow the word that follows it.
                std::size_t next = lastBreak + 1;
                // With width 50 and advances of 10, "ab cdef" overflows at the "e": the line ends
                // after the space, "c" and "d" move to 0 and 10, and "e" follows at 20.
                finish(next);
                for (std::size_t k = next; k < i; ++k) {
                    placed[k].pen.x = pen;
                    pen += placed[k].advance;
                }
            } else {
                // No space to break at, so the word itself is split before this element.
                finish(i);
            }
        }
        if (IsSpace(p))
            lastBreak = i;
        p.pen.x = pen;
        pen += p.advance;
    }
    // Closes the last line even when it is empty, so empty text has one line and text ending in a
    // newline has an extra one.
    finish(placed.size());
}

// Widths without trailing spaces, heights from the largest size on each line.
void MeasureLines(const std::vector<PlacedElement>& placed, float emptyLineSize,
                  std::vector<Line>& lines) {
    for (Line& l : lines) {
        l.maxSize = 0.0f;
        float width = 0.0f;
        for (std::size_t k = l.begin; k < l.end; ++k) {
            const PlacedElement& p = placed[k];
            if (p.element.kind == RichTextElement::Kind::LineBreak)
                continue;
            l.maxSize = std::max(l.maxSize, p.pixelSize);
            // Measuring up to the last element that is not a space keeps trailing spaces from
            // shifting centred or right-aligned lines.
            if (!IsSpace(p))
                width = std::max(width, p.pen.x + p.advance);
        }
        // A line with nothing on it but a break still needs a height.
        if (l.maxSize <= 0.0f)
            l.maxSize = emptyLineSize;
        l.width = width;
    }
}

// The y of the block's upper edge. A block of 40 in a rectangle of 100 starts at 100, 40 or 70 for
// top, bottom and middle; a taller block spills out below, above or both ways.
float BlockTop(VerticalAlign align, float rectHeight, float blockHeight) {
    switch (align) {
        case VerticalAlign::Top:
            return rectHeight;
        case VerticalAlign::Bottom:
            return blockHeight;
        case VerticalAlign::Middle:
        default:
            return (rectHeight + blockHeight) * 0.5f;
    }
}

// A line wider than the rectangle gets a negative start unless it is left-aligned, so it overhangs
// on the left.
float LineLeft(HorizontalAlign align, float rectWidth, float lineWidth) {
    switch (align) {
        case HorizontalAlign::Left:
            return 0.0f;
        case HorizontalAlign::Right:
            return rectWidth - lineWidth;
        case HorizontalAlign::Center:
        default:
            return (rectWidth - lineWidth) * 0.5f;
    }
}

// Each line's elements moved onto its aligned baseline, from the top of the block down.
void PlaceLines(const std::vector<Line>& lines, float top, GlyphSource& glyphs,
                const TextLayoutSettings& settings, TextLayoutResult& result) {
    std::vector<PlacedElement>& placed = result.elements;
    float y = top;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float lineHeight = glyphs.LineHeight(l.maxSize);
        float ascent = glyphs.Ascent(l.maxSize);
        float descent = glyphs.Descent(l.maxSize);
        // Centre ascent+descent inside the line's height.
        float baseline = y - (lineHeight - (ascent + descent)) * 0.5f - ascent;
        // With y at 100, line height 24, ascent 16 and descent 4, the baseline above is 100 - 2 -
        // 16 = 82, and the next line starts at 76.
        const float x0 = LineLeft(settings.horizontal, settings.rectSize.x, l.width);
        for (std::size_t k = l.begin; k < l.end; ++k) {
            PlacedElement& p = placed[k];
            p.line = static_cast<int>(li);
            p.pen = {x0 + p.pen.x, baseline};
            // The pen must be final by now, as it is what carries the quad from relative to
            // rectangle coordinates.
            p.quadMin += p.pen;
            p.quadMax += p.pen;
        }
        result.lineWidths.push_back(l.width);
        y -= lineHeight;
    }
}

}  // namespace

TextLayoutResult LayoutText(const std::vector<RichTextElement>& elements, GlyphSource& glyphs,
                            const TextLayoutSettings& settings) {
    TextLayoutResult result;
    LayoutText(elements, glyphs, settings, result);
    return result;
}

void LayoutText(const std::vector<RichTextElement>& elements, GlyphSource& glyphs,
                const TextLayoutSettings& settings, TextLayoutResult& result) {
    std::vector<PlacedElement>& placed = result.elements;
    placed.clear();
    result.lineWidths.clear();
    placed.reserve(elements.size());
    for (const RichTextElement& e : elements) placed.push_back(Measure(e, glyphs, settings));

    // Storage kept from the last call: labels that animate their size are laid out again every
    // frame.
    static thread_local std::vector<Line> lines;
    // `lines` is shared by all calls on a thread, so a GlyphSource must not lay out text itself
    // while this runs.
    BreakLines(placed, settings, lines);
    // Empty lines take the first element's scaled size, whatever the size of the lines around
    // them.
    MeasureLines(placed, settings.scale * (elements.empty() ? 0.0f : elements.front().size), lines);

    float total = 0.0f;
    float blockWidth = 0.0f;
    for (const Line& l : lines) {
        total += glyphs.LineHeight(l.maxSize);
        blockWidth = std::max(blockWidth, l.width);
    }
    PlaceLines(lines, BlockTop(settings.vertical, settings.rectSize.y, total), glyphs, settings,
               result);
    result.size = {blockWidth, total};
}

}  // namespace engine
