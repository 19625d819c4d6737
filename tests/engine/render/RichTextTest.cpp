/*
 * Follows marked-up text through two stages: ParseRichText turns a string into elements that carry
 * a kind, a colour and a size, and LayoutText turns those into pens, quads, line numbers and line
 * widths. The layout tests mostly use a glyph source with fixed proportions, so the expected
 * positions can be worked out by hand; one uses a real font and is skipped where that font can't
 * be loaded. The last test compares the overloads that write into the caller's storage with the
 * ones that return a new result.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontFace.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"

namespace {

using engine::Color;
using engine::RichTextElement;
using Kind = engine::RichTextElement::Kind;

// Fixed metrics: every glyph advances 0.5 x size, '+' 0.6 x size, a space 0.25 x size.
class FixedGlyphs : public engine::GlyphSource {
public:
    // The size is the sole scale: at size 10 a letter or digit advances 5, '+' 6 and a space 2.5.
    // The widths expected in the tests are sums of these.
    engine::GlyphMetrics Metrics(char32_t c, float size) override {
        engine::GlyphMetrics m;
        m.advance = size * (c == U' ' ? 0.25f : c == U'+' ? 0.6f : 0.5f);
        m.bearing = {0.0f, size * 0.7f};
        m.size = {m.advance, size * 0.7f};
        return m;
    }
    // Ascent and descent together make up the font size, and the line height is 1.2 times it. That
    // leaves 0.1 x size of gap above and below the text, which is 1 at size 10.
    float Ascent(float size) override { return size * 0.8f; }
    float Descent(float size) override { return size * 0.2f; }
    float LineHeight(float size) override { return size * 1.2f; }
};

// Flattens the elements into one comparable string: a sprite becomes its index in brackets and a
// line break a '|', so "<sprite=3>x" gives "[3]x". The cast to char keeps ASCII code points intact
// but not larger ones, so callers stay within ASCII.
std::string GlyphText(const std::vector<RichTextElement>& elements) {
    std::string s;
    for (const auto& e : elements) {
        if (e.kind == Kind::Glyph)
            s.push_back(static_cast<char>(e.codepoint));
        if (e.kind == Kind::Sprite)
            s += "[" + std::to_string(e.spriteIndex) + "]";
        if (e.kind == Kind::LineBreak)
            s += "|";
    }
    return s;
}

TEST(RichText, TagsAreParsedAndEverythingElseIsShownAsWritten) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // A tag takes effect if it is complete and its value can be read. A named colour, a negative
    // sprite index, an unknown tag or a missing '>' leaves the text as it stands. A closing colour
    // or size tag vanishes even with nothing open, which is why "<color=red>x</color>" keeps its
    // opening tag and loses its closing one.
    const Case cases[] = {
        {"+12 <sprite index=0>", "+12 [0]"},
        {"<sprite=3>x", "[3]x"},
        {"<color=#ff0000>a</color>b", "ab"},
        {"<size=20>a</size>", "a"},
        {"<b>bold</b>", "<b>bold</b>"},
        {"<color=red>x</color>", "<color=red>x"},
        {"<sprite index=-1>", "<sprite index=-1>"},
        {"a < b > c", "a < b > c"},
        {"<size=3", "<size=3"},
        {"<<size=2>x", "<x"},
        {"two\nlines", "two|lines"},
        {"</color></size>plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GlyphText(engine::ParseRichText(c.text, Color::White(), 10.0f)), c.shown);
    }
}

TEST(RichText, ColourAndSizeApplyUntilClosedAndNest) {
    // Size 20 is open over a, b and c, while the colour covers b alone. After both are closed, d
    // falls back to the size passed in, 10.
    auto e = engine::ParseRichText("<size=20>a<color=#00ff0080>b</color>c</size>d",
                                   Color(1, 1, 1, 0.5f), 10.0f);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].size, 20.0f);
    EXPECT_EQ(e[0].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(e[1].size, 20.0f);
    // The hex digits are read in pairs as red, green, blue and alpha. 00ff0080 gives red 0, green
    // 1 and alpha 128/255, about 0.502, which the label's 0.5 brings down to about 0.251.
    EXPECT_FLOAT_EQ(e[1].color.g, 1.0f);
    EXPECT_FLOAT_EQ(e[1].color.r, 0.0f);
    // The tag's alpha times the label's alpha.
    EXPECT_NEAR(e[1].color.a, 0.5f * 128.0f / 255.0f, 1e-5f);
    EXPECT_EQ(e[2].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(e[3].size, 10.0f);
    // Only the untagged ones follow the label's colour when it changes.
    EXPECT_TRUE(e[0].baseColor && e[2].baseColor && e[3].baseColor);
    EXPECT_FALSE(e[1].baseColor);
}

TEST(RichText, Utf8IsDecodedAndBrokenBytesBecomeReplacements) {
    // C3 A9 is a two-byte sequence and E2 82 AC a three-byte one, so with the 'a' six bytes decode
    // to three code points.
    EXPECT_EQ(engine::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), std::u32string(U"a\u00E9\u20AC"));
    // A lead byte at the end of the text, with its second byte lacking, still yields one
    // replacement.
    EXPECT_EQ(engine::DecodeUtf8("\xC3"), std::u32string(U"\uFFFD"));
    // FF can't begin a sequence. It is replaced on its own and decoding resumes at the next byte,
    // so the x survives.
    EXPECT_EQ(engine::DecodeUtf8("\xFFx"), std::u32string(U"\uFFFDx"));
}

TEST(TextLayout, DigitsThenInlineIconWithItsAdvance) {
    FixedGlyphs glyphs;
    engine::TextLayoutSettings s;
    s.rectSize = {1000, 100};
    s.horizontal = engine::HorizontalAlign::Left;
    s.spriteAspects = {1.5f};
    auto layout = engine::LayoutText(
        engine::ParseRichText("+12 <sprite index=0>", Color::White(), 20.0f), glyphs, s);
    ASSERT_EQ(layout.elements.size(), 5u);
    const auto& el = layout.elements;
    EXPECT_EQ(el[0].element.codepoint, U'+');
    EXPECT_EQ(el[1].element.codepoint, U'1');
    EXPECT_EQ(el[2].element.codepoint, U'2');
    // Each pen is the sum of the advances before it. At size 20 '+' takes 12, a digit 10 and the
    // space 5, so the pens run 0, 12, 22, 32, 37.
    EXPECT_FLOAT_EQ(el[0].pen.x, 0.0f);
    EXPECT_FLOAT_EQ(el[1].pen.x, 12.0f);
    EXPECT_FLOAT_EQ(el[2].pen.x, 22.0f);
    EXPECT_FLOAT_EQ(el[3].pen.x, 32.0f);
    ASSERT_EQ(el[4].element.kind, Kind::Sprite);
    EXPECT_FLOAT_EQ(el[4].pen.x, 37.0f);
    EXPECT_FLOAT_EQ(el[4].advance, 30.0f);  // as tall as the font size, 1.5 times as wide
    EXPECT_FLOAT_EQ(el[4].quadMax.x - el[4].quadMin.x, 30.0f);
    // 37 for the text before the icon plus 30 for the icon itself.
    EXPECT_FLOAT_EQ(layout.lineWidths[0], 67.0f);
    // All on one baseline.
    EXPECT_FLOAT_EQ(el[4].pen.y, el[0].pen.y);
}

TEST(TextLayout, AlignmentPlacesTheLineInTheRect) {
    FixedGlyphs glyphs;
    struct Case {
        engine::HorizontalAlign h;
        engine::VerticalAlign v;
        float firstX;
        float baseline;
    };
    // "ab" at size 10 is 10 wide, one line 12 high (ascent 8, descent 2, 1 of gap each side).
    const Case cases[] = {
        {engine::HorizontalAlign::Left, engine::VerticalAlign::Top, 0.0f, 100.0f - 1.0f - 8.0f},
        {engine::HorizontalAlign::Center, engine::VerticalAlign::Middle, 45.0f,
         56.0f - 1.0f - 8.0f},
        {engine::HorizontalAlign::Right, engine::VerticalAlign::Bottom, 90.0f, 12.0f - 1.0f - 8.0f},
    };
    for (const Case& c : cases) {
        engine::TextLayoutSettings s;
        s.rectSize = {100, 100};
        s.horizontal = c.h;
        s.vertical = c.v;
        auto layout =
            engine::LayoutText(engine::ParseRichText("ab", Color::White(), 10.0f), glyphs, s);
        ASSERT_EQ(layout.elements.size(), 2u);
        EXPECT_FLOAT_EQ(layout.elements[0].pen.x, c.firstX);
        EXPECT_FLOAT_EQ(layout.elements[0].pen.y, c.baseline);
    }
}

TEST(TextLayout, WrapsAtSpacesAndBreaksOverlongWords) {
    FixedGlyphs glyphs;
    engine::TextLayoutSettings s;
    s.rectSize = {30, 100};  // six glyphs of 5 per line
    s.horizontal = engine::HorizontalAlign::Left;
    auto layout = engine::LayoutText(
        engine::ParseRichText("aaa bbbb cccccccc", Color::White(), 10.0f), glyphs, s);
    std::vector<std::string> lines;
    for (const auto& p : layout.elements) {
        // Grows the list before it is indexed, whichever line number the element carries.
        if (static_cast<int>(lines.size()) <= p.line)
            lines.resize(static_cast<std::size_t>(p.line + 1));
        lines[static_cast<std::size_t>(p.line)].push_back(static_cast<char>(p.element.codepoint));
    }
    ASSERT_EQ(lines.size(), 4u);
    // "aaa " takes 17.5, and "bbbb" would bring it to 37.5, past the 30 available, so the word
    // moves down whole. The eight c's are 40 wide and fit on no line, so they start a new one and
    // break after six, which fill exactly 30. A space stays on the line it ends.
    EXPECT_EQ(lines[0], "aaa ");
    EXPECT_EQ(lines[1], "bbbb ");
    EXPECT_EQ(lines[2], "cccccc");
    EXPECT_EQ(lines[3], "cc");
    for (float w : layout.lineWidths) EXPECT_LE(w, 30.0f);
    // The wrapped word starts at the left edge.
    EXPECT_FLOAT_EQ(layout.elements[4].pen.x, 0.0f);

    // Without wrapping, the same text stays on one line although it is 80 wide in a rect of 30.
    s.wordWrap = false;
    auto single = engine::LayoutText(
        engine::ParseRichText("aaa bbbb cccccccc", Color::White(), 10.0f), glyphs, s);
    EXPECT_EQ(single.lineWidths.size(), 1u);
}

TEST(TextLayout, RealFontPutsTheIconAfterTheDigits) {
    engine::FontFace* font = engine::GetFontFace(engine::FontFace::DefaultFontFile());
    if (font == nullptr)
        GTEST_SKIP() << "no DejaVu font installed";
    // The horizontal alignment is left at its default, which the last check expects to be centred.
    engine::TextLayoutSettings s;
    s.rectSize = {400, 100};
    s.spriteAspects = {1.0f};
    auto layout = engine::LayoutText(
        engine::ParseRichText("+12 <sprite index=0>", Color::White(), 40.0f), *font, s);
    ASSERT_EQ(layout.elements.size(), 5u);
    // The real advances aren't known here, so the test starts at the first pen and adds up the
    // advances the layout reports. The icon, element 4, must begin where that sum ends.
    float pen = layout.elements[0].pen.x;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(layout.elements[static_cast<std::size_t>(i)].pen.x, pen);
        EXPECT_GT(layout.elements[static_cast<std::size_t>(i)].advance, 0.0f);
        pen += layout.elements[static_cast<std::size_t>(i)].advance;
    }
    EXPECT_FLOAT_EQ(layout.elements[4].pen.x, pen);
    EXPECT_FLOAT_EQ(layout.elements[4].advance, 40.0f);
    // Centred: equal room left and right.
    EXPECT_NEAR(layout.elements[0].pen.x, 400.0f - (pen + 40.0f), 1.0f);
}

TEST(TextLayout, ReusedStorageGivesWhatAFreshParseAndLayoutGive) {
    // Long text first, so the second (shorter, other tags) must not keep any of it.
    FixedGlyphs glyphs;
    engine::TextLayoutSettings s;
    s.rectSize = {40, 100};
    // Both results live outside the loop, so each round writes into storage that still holds the
    // round before.
    std::vector<RichTextElement> parsed;
    engine::TextLayoutResult layout;
    const Color base(0.2f, 0.4f, 0.6f, 0.5f);
    for (const char* text : {"aaa bbbb <size=20>cccc</size> dd\nee", "<color=#ff000080>x</color>y",
                             "<sprite=2>", ""}) {
        SCOPED_TRACE(text);
        engine::ParseRichText(text, base, 10.0f, parsed);
        const std::vector<RichTextElement> fresh = engine::ParseRichText(text, base, 10.0f);
        // The sizes are asserted first because the loop below indexes both vectors by the length
        // of the fresh one.
        ASSERT_EQ(parsed.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(parsed[i].kind, fresh[i].kind);
            EXPECT_EQ(parsed[i].codepoint, fresh[i].codepoint);
            EXPECT_EQ(parsed[i].color, fresh[i].color);
            EXPECT_EQ(parsed[i].size, fresh[i].size);
        }
        engine::LayoutText(parsed, glyphs, s, layout);
        const engine::TextLayoutResult once = engine::LayoutText(fresh, glyphs, s);
        ASSERT_EQ(layout.elements.size(), once.elements.size());
        for (std::size_t i = 0; i < once.elements.size(); ++i) {
            EXPECT_EQ(layout.elements[i].pen, once.elements[i].pen);
            EXPECT_EQ(layout.elements[i].quadMin, once.elements[i].quadMin);
            EXPECT_EQ(layout.elements[i].line, once.elements[i].line);
        }
        EXPECT_EQ(layout.lineWidths, once.lineWidths);
        EXPECT_EQ(layout.size, once.size);
    }
}

}  // namespace
