/*
 * Turns tagged UTF-8 text into a flat list of glyphs, sprites and line breaks, and such a list
 * back into plain text. ParseRichText cuts the text at angle brackets: the stretches between go to
 * EmitLiteral, the bracketed parts to ApplyTag, which changes the colour and size stacks or adds a
 * sprite. Elements copy their colour and size from the stack tops when they are added, so later
 * tags cannot change them. A tag that ApplyTag refuses goes through EmitLiteral too.
 */
#include "engine/render/RichText.h"

#include <charconv>
#include <cstdlib>

namespace engine {

namespace {

// Takes six or eight hex digits after '#', two per channel; with six, alpha stays 255. "#ff8000"
// gives 255, 128, 0, 255, about (1, 0.5, 0, 1). `out` is written only once every pair has parsed.
bool ParseHexColor(std::string_view s, Color& out) {
    if (s.empty() || s[0] != '#')
        return false;
    s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8)
        return false;
    unsigned values[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
        unsigned v = 0;
        auto r = std::from_chars(s.data() + 2 * i, s.data() + 2 * i + 2, v, 16);
        // from_chars stops at the first character that is not a hex digit and still reports
        // success, so "fg" would pass as 15 without the pointer check.
        if (r.ec != std::errc() || r.ptr != s.data() + 2 * i + 2)
            return false;
        values[i] = v;
    }
    out = Color(values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3] / 255.0f);
    return true;
}

bool ParseNumber(std::string_view s, float& out) {
    if (s.empty())
        return false;
    // strtof needs a terminated string, which a view into the middle of a label is not.
    std::string copy(s);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    // The whole text must be used up, and the range test also turns away NaN and infinity.
    return end == copy.c_str() + copy.size() && out > 0.0f && out < 10000.0f;
}

bool ParseInt(std::string_view s, int& out) {
    if (s.empty())
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0;
}

std::string_view Unquote(std::string_view s) {
    // The length test keeps a lone quote from counting as both ends.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

namespace {

// The code point at text[i], moving i past it; U+FFFD for a malformed sequence (one byte).
char32_t DecodeNext(std::string_view text, std::size_t& i) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // sequence. For 0xE2, c >> 4 is 14, so two follow.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The last byte of a sequence must lie inside the text. The 1 added for ASCII keeps this test
    // from refusing the text's final character.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0)) {
        ++i;
        return U'\uFFFD';
    }
    // The mask keeps the lead byte's payload: 0xE2 & 0x0F is 2, and 0x82 and 0xAC then bring in
    // six bits each, making 0x20AC.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra && ok; ++k) {
        auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        ok = (cc >> 6) == 2;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
        // Only the lead byte is skipped, so a good character right after a broken sequence is
        // still read.
        ++i;
        return U'\uFFFD';
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Every code point uses up at least one byte, so this is room enough.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) out.push_back(DecodeNext(text, i));
    return out;
}

std::vector<RichTextElement> ParseRichText(std::string_view text, const Color& baseColor,
                                           float baseSize) {
    std::vector<RichTextElement> out;
    ParseRichText(text, baseColor, baseSize, out);
    return out;
}

namespace {

// What a parse builds: the elements, under the colour and size tags open now.
struct RichTextParse {
    std::vector<RichTextElement>& out;
    std::vector<Color>& colors;
    std::vector<float>& sizes;

    // Text outside tags: a glyph per code point, a line break per newline.
    void EmitLiteral(std::string_view s) {
        for (std::size_t at = 0; at < s.size();) {
            const char32_t cp = DecodeNext(s, at);
            RichTextElement e;
            if (cp == U'\n') {
                e.kind = RichTextElement::Kind::LineBreak;
            } else if (cp == U'\r') {
                continue;
            } else {
                e.codepoint = cp;
            }
            e.color = colors.back();
            // A single entry is the label's own colour, meaning no colour tag is open.
            e.baseColor = colors.size() == 1;
            e.size = sizes.back();
            out.push_back(e);
        }
    }

    // Applies a tag it knows (the text between '<' and '>'); false for anything else, which is
    // then shown as written.
    bool ApplyTag(std::string_view tag, const Color& baseColor) {
        if (tag == "/color") {
            // The bottom entry must stay, because back() is read for every element; an unmatched
            // closing tag is swallowed without effect.
            if (colors.size() > 1)
                colors.pop_back();
            return true;
        }
        if (tag == "/size") {
            if (sizes.size() > 1)
                sizes.pop_back();
            return true;
        }
        if (tag.substr(0, 6) == "color=") {
            Color c;
            if (!ParseHexColor(Unquote(tag.substr(6)), c))
                return false;
            // The label's own alpha (fades, canvas groups) still applies to tagged runs.
            colors.push_back(c.WithAlpha(c.a * baseColor.a));
            return true;
        }
        if (tag.substr(0, 5) == "size=") {
            float s;
            if (!ParseNumber(Unquote(tag.substr(5)), s))
                return false;
            sizes.push_back(s);
            return true;
        }
        if (tag.substr(0, 6) == "sprite")
            return EmitSprite(tag.substr(6));
        return false;
    }

    // "<sprite=N>" or "<sprite index=N ...>": an inline sprite of the label's sheet.
    bool EmitSprite(std::string_view rest) {
        std::string_view value;
        if (rest.substr(0, 1) == "=") {
            value = rest.substr(1);
        } else if (rest.substr(0, 7) == " index=") {
            value = rest.substr(7);
            std::size_t space = value.find(' ');
            if (space != std::string_view::npos)
                value = value.substr(0, space);
        }
        int index;
        if (!ParseInt(Unquote(value), index))
            return false;
        RichTextElement e;
        e.kind = RichTextElement::Kind::Sprite;
        e.spriteIndex = index;
        // The white tint leaves the sprite's own colours alone; only the alpha of the open colour
        // carries over, so icons fade with the text.
        e.color = Color::White().WithAlpha(colors.back().a);
        e.size = sizes.back();
        out.push_back(e);
        return true;
    }
};

}  // namespace

void ParseRichText(std::string_view text, const Color& baseColor, float baseSize,
                   std::vector<RichTextElement>& out) {
    out.clear();
    // The tag stacks keep their storage from call to call: labels change text in play.
    static thread_local std::vector<Color> colors;
    static thread_local std::vector<float> sizes;
    // One entry each, the label's own values, which also drops whatever unclosed tags left behind
    // in the last call.
    colors.assign(1, baseColor);
    sizes.assign(1, baseSize);
    RichTextParse parse{out, colors, sizes};

    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            parse.EmitLiteral(text.substr(i));
            break;
        }
        parse.EmitLiteral(text.substr(i, open - i));
        std::size_t close = text.find('>', open + 1);
        std::size_t nextOpen = text.find('<', open + 1);
        if (close == std::string_view::npos ||
            (nextOpen != std::string_view::npos && nextOpen < close)) {
            // Only the '<' is written out and the scan resumes right after it, so a real tag
            // further on still works: in "a<b<size=20>" the first '<' and the "b" are shown and
            // the size tag applies.
            parse.EmitLiteral(text.substr(open, 1));
            i = open + 1;
            continue;
        }
        if (!parse.ApplyTag(text.substr(open + 1, close - open - 1), baseColor))
            parse.EmitLiteral(text.substr(open, close - open + 1));
        i = close + 1;
    }
}

std::string StripRichTextTags(std::string_view text) {
    std::string out;
    for (const RichTextElement& e : ParseRichText(text, Color::White(), 1.0f)) {
        if (e.kind == RichTextElement::Kind::LineBreak) {
            out.push_back('\n');
            continue;
        }
        if (e.kind != RichTextElement::Kind::Glyph)
            continue;
        char32_t cp = e.codepoint;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes 0xE2, 0x82, 0xAC, the reverse of
            // DecodeNext.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
