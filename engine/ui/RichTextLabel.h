#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment : int {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

// Text with inline tags (<color=#rrggbb>, <size=N>, <sprite index=N>) laid out by the renderer
// inside the rect. fontSize is in canvas units.
class RichTextLabel : public Graphic {
    RAGMERGE_TYPE(RichTextLabel)
public:
    std::string text;
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Center;
    // Content-relative font file; empty = the renderer's default font.
    std::string font;
    bool wordWrap = true;
    // Sprite sheet for <sprite index=N>: content path of a data asset the renderer understands.
    std::string spriteSheet;

    void Fields(FieldVisitor& v) override;

    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine

RAGMERGE_ENUM(engine::TextAlignment, {"TopLeft", 0}, {"Top", 1}, {"TopRight", 2}, {"Left", 3},
              {"Center", 4}, {"Right", 5}, {"BottomLeft", 6}, {"Bottom", 7}, {"BottomRight", 8})
