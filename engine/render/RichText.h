#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// One drawable element of a rich text: a character or an inline sprite, with the colour and
// size in force where it stands.
struct RichTextElement {
    enum class Kind { Glyph, Sprite, LineBreak };
    Kind kind = Kind::Glyph;
    char32_t codepoint = 0;
    int spriteIndex = -1;
    Color color = Color::White();
    // Set where no colour tag applies: the element is drawn in the label's colour.
    bool baseColor = false;
    // Font size in the label's units.
    float size = 0.0f;
};

// Parses the tags <color=#rrggbb> / <color=#rrggbbaa> ... </color>, <size=N> ... </size> and
// <sprite index=N> (also <sprite=N>) out of UTF-8 text. Anything that is not one of these
// well-formed tags, unclosed brackets included, stays in the text as written. Closing tags
// pop to the enclosing value (an unmatched one is ignored). '\n' becomes a line break.
std::vector<RichTextElement> ParseRichText(std::string_view text, const Color& baseColor,
                                           float baseSize);
// The same into `out`, whose storage is reused.
void ParseRichText(std::string_view text, const Color& baseColor, float baseSize,
                   std::vector<RichTextElement>& out);

// Decodes UTF-8, replacing malformed sequences with U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// The text with every recognised tag removed (sprites dropped).
std::string StripRichTextTags(std::string_view text);

}  // namespace engine
