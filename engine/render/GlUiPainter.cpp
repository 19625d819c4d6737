/*
 * Turns images, labels and overlay text into textured triangles in a shared batch, whose Begin and
 * Flush are left to the caller. Each frame the canvases are walked in draw order, and as the batch
 * keeps triangle order, what is submitted later blends on top. An image is first reduced to one
 * quad with uvs and a colour, which the sliced and filled variants then cut up. A label goes
 * through a per-label cache that repeats just the stages (font, sprite sheet, parsing) whose
 * inputs changed, then the layout. Sprite sizes are filled in on the way to a texture or a layout,
 * so that step has to come before anything that reads them.
 */
#include "engine/render/GlUiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Log.h"
#include "engine/render/FontFace.h"
#include "engine/render/GlGlyphAtlas.h"
#include "engine/render/GlSpriteBatch.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/TextOutline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"

namespace engine {

namespace {

// Where the ray from the rect's centre at `angle` (radians, 0 = +x, counter-clockwise) leaves it.
glm::vec2 BoxPoint(glm::vec2 centre, glm::vec2 half, float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    // The nearer side wins. With half = (2, 1) at 45 degrees, tx is about 2.83 and ty 1.41, so the
    // ray leaves at centre + (1, 1). A component near zero gets a huge distance, which keeps the
    // division finite and lets the other axis decide.
    float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
    return centre + d * std::min(tx, ty);
}

void AlignmentOf(TextAlignment a, HorizontalAlign& h, VerticalAlign& v) {
    // The values run row by row through a 3 x 3 grid: 5 gives column 2, row 1. Anything outside it
    // is treated as 4, the middle cell.
    int i = static_cast<int>(a);
    if (i < 0 || i > 8)
        i = 4;
    h = static_cast<HorizontalAlign>(i % 3);
    v = static_cast<VerticalAlign>(i / 3);
}

}  // namespace

void GlUiPainter::DrawCanvases(World& world) {
    // A destroyed label's entry can linger until the next sweep, so LabelLayout checks the stored
    // Ref and does not rely on the key alone.
    if (++frames_ % kLabelSweepFrames == 0)
        std::erase_if(labels_, [](const auto& entry) { return !entry.second.label; });
    Canvas::InDrawOrder(world, canvases_);
    for (Canvas* canvas : canvases_) {
        graphics_.clear();
        canvas->GraphicsInDrawOrder(graphics_);
        // Graphics that are neither images nor rich-text labels are passed over.
        for (Graphic* g : graphics_) {
            if (auto* image = dynamic_cast<Image*>(g))
                DrawImage(world, *image);
            else if (auto* label = dynamic_cast<RichTextLabel*>(g))
                DrawLabel(world, *label);
        }
    }
}

std::uint32_t GlUiPainter::SpriteTexture(World& world, Sprite* sprite, glm::vec2& uvMin,
                                         glm::vec2& uvMax) {
    uvMin = glm::vec2(0.0f);
    uvMax = glm::vec2(1.0f);
    if (sprite == nullptr)
        return textures_.white().id;
    const std::filesystem::path& content = world.assets().contentDir();
    // Must come before callers read sprite->size: DrawImage needs it for the aspect and DrawSliced
    // for the border uvs.
    FillSpriteSize(*sprite, content);
    const GlTexture& t = textures_.Get(content, sprite->texturePath, false);
    sprite->rendererTexture = t.id;
    glm::vec4 r = sprite->textureRect;
    // The rect is x, y, width, height in texels: (32, 0, 32, 64) in a 128 x 64 texture gives uvs
    // (0.25, 0) to (0.5, 1). An empty rect means the whole texture. For a file that could not be
    // read the size is 1 x 1 and the uvs run past 1, which the repeating white texture absorbs.
    if (r.z > 0 && r.w > 0) {
        glm::vec2 ts(t.size);
        uvMin = glm::vec2(r.x, r.y) / ts;
        uvMax = glm::vec2(r.x + r.z, r.y + r.w) / ts;
    }
    return t.id;
}

// Where an image lands on screen and which part of its texture it shows.
struct GlUiPainter::ImageQuad {
    glm::vec2 mn, mx;
    glm::vec2 uvMin, uvMax;
    glm::vec4 color;
};

void GlUiPainter::DrawImage(World& world, Image& image) {
    ScreenRect rect = RectTransform::ScreenRectOf(image.gameObject());
    glm::vec2 size = rect.size();
    // Beyond saving work, this keeps the divisions by width and height further down, here and in
    // DrawFilledRadial, away from zero.
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    Color c = image.EffectiveColor();
    if (c.a <= 0.0f)
        return;
    ImageQuad q;
    q.color = c.ToVec4();
    Sprite* sprite = image.sprite.Get();
    // Set once for every variant below; the helpers only add triangles.
    batch_.SetTexture(SpriteTexture(world, sprite, q.uvMin, q.uvMax));
    q.mn = rect.min;
    q.mx = rect.max;

    // Fits the largest centred box of the sprite's aspect: a square sprite in a 200 x 100 rect is
    // drawn 100 x 100. Sliced images are left out, as their borders already take up the
    // stretching.
    if (image.preserveAspect && sprite != nullptr && sprite->size.x > 0 && sprite->size.y > 0 &&
        image.imageType != ImageType::Sliced) {
        float aspect = sprite->size.x / sprite->size.y;
        glm::vec2 fit = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y)
                                                 : glm::vec2(size.x, size.x / aspect);
        glm::vec2 centre = rect.center();
        q.mn = centre - fit * 0.5f;
        q.mx = centre + fit * 0.5f;
        size = fit;
    }

    // A sliced image without a border falls through to the plain stretched quad at the end.
    if (image.imageType == ImageType::Sliced && sprite != nullptr && sprite->HasBorder()) {
        DrawSliced(image, *sprite, size, q);
        return;
    }
    if (image.imageType == ImageType::Filled) {
        float amount = Clamp01(image.fillAmount);
        if (amount <= 0.0f)
            return;
        if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical)
            DrawFilledAlong(image, amount, q);
        else
            DrawFilledRadial(image, amount, q);
        return;
    }
    batch_.Rect(q.mn, q.mx, q.uvMin, q.uvMax, q.color);
}

// Nine pieces: the corners keep their size, the edges and the middle stretch; a rect smaller
// than the borders shrinks them alike.
void GlUiPainter::DrawSliced(Image& image, const Sprite& sprite, glm::vec2 size,
                             const ImageQuad& q) {
    const glm::vec2 mn = q.mn, mx = q.mx, uvMin = q.uvMin, uvMax = q.uvMax;
    RectTransform* rt = image.rectTransform();
    glm::vec2 pixelScale = rt ? rt->PixelScale() : glm::vec2(1.0f);
    float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
    // Border order is left, bottom, right, top. At 100 pixels per unit a texel is one canvas unit;
    // a border of 20 at 200 per unit becomes 10, and a pixel scale of 2 makes that 20 screen
    // pixels.
    glm::vec4 b = sprite.border * (100.0f / ppu);
    b *= glm::vec4(pixelScale.x, pixelScale.y, pixelScale.x, pixelScale.y);
    // Each axis shrinks on its own: borders of 30 + 30 in a width of 40 are scaled by 2/3 to 20
    // each, leaving a middle of zero width. The tiny minimum covers a sprite with no border on
    // that axis.
    float sx = std::min(1.0f, size.x / std::max(1e-6f, b.x + b.z));
    float sy = std::min(1.0f, size.y / std::max(1e-6f, b.y + b.w));
    glm::vec2 spriteSize = sprite.size.x > 0 ? sprite.size : glm::vec2(1.0f);
    glm::vec2 uvSpan = uvMax - uvMin;
    // Taken from the unscaled border, since a corner shows the same texels however small it is
    // drawn. As a fraction of the sprite it is then scaled by uvSpan: 8 of 32 texels over a span
    // of 0.5 insets the uv by 0.125.
    glm::vec4 ub = sprite.border / glm::vec4(spriteSize, spriteSize);
    float xs[4] = {mn.x, mn.x + b.x * sx, mx.x - b.z * sx, mx.x};
    float ys[4] = {mn.y, mn.y + b.y * sy, mx.y - b.w * sy, mx.y};
    float us[4] = {uvMin.x, uvMin.x + ub.x * uvSpan.x, uvMax.x - ub.z * uvSpan.x, uvMax.x};
    float vs[4] = {uvMin.y, uvMin.y + ub.y * uvSpan.y, uvMax.y - ub.w * uvSpan.y, uvMax.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            batch_.Rect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                        {us[i + 1], vs[j + 1]}, q.color);
}

void GlUiPainter::DrawFilledAlong(const Image& image, float amount, const ImageQuad& q) {
    const glm::vec2 mn = q.mn, mx = q.mx, uvMin = q.uvMin, uvMax = q.uvMax;
    int axis = image.fillMethod == FillMethod::Horizontal ? 0 : 1;
    // Origin 1 keeps the right or top end; other values keep the left or bottom.
    bool fromMax = image.fillOrigin == 1;
    glm::vec2 a = mn, b = mx, ua = uvMin, ub = uvMax;
    // Position and uv are cut by the same fraction, so the picture is uncovered and not squashed.
    // For x from 100 to 300 and amount 0.25, the piece is 250 to 300 from the max side, 100 to 150
    // from the min side.
    if (fromMax) {
        a[axis] = mx[axis] - (mx[axis] - mn[axis]) * amount;
        ua[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * amount;
    } else {
        b[axis] = mn[axis] + (mx[axis] - mn[axis]) * amount;
        ub[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * amount;
    }
    batch_.Rect(a, b, ua, ub, q.color);
}

// A fan from the centre, starting at the origin side, clockwise or not.
void GlUiPainter::DrawFilledRadial(const Image& image, float amount, const ImageQuad& q) {
    const glm::vec2 mn = q.mn, mx = q.mx, uvMin = q.uvMin, uvMax = q.uvMax;
    const glm::vec4 color = q.color;
    glm::vec2 centre = (mn + mx) * 0.5f, half = (mx - mn) * 0.5f;
    // Origins 0 to 3 are bottom, right, top and left; values outside are clamped to the nearest.
    const float startAngles[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    float start = startAngles[std::clamp(image.fillOrigin, 0, 3)];
    float sweep = 2.0f * kPi * amount * (image.fillClockwise ? -1.0f : 1.0f);
    // A full turn takes 96 steps of 3.75 degrees and a quarter 24. Triangles join neighbouring rim
    // points with straight lines, so fewer steps would cut more off a corner that falls between
    // two of them.
    int steps = std::max(4, static_cast<int>(std::ceil(96.0f * amount)));
    // The uv follows from the position, so the picture stays still while the fan sweeps over it.
    auto uvOf = [&](glm::vec2 p) { return uvMin + (p - mn) / (mx - mn) * (uvMax - uvMin); };
    BatchVertex vc{{centre, 0.0f}, uvOf(centre), color};
    glm::vec2 prev = BoxPoint(centre, half, start);
    for (int i = 1; i <= steps; ++i) {
        glm::vec2 next = BoxPoint(centre, half, start + sweep * static_cast<float>(i) / steps);
        batch_.Triangle(vc, {{prev, 0.0f}, uvOf(prev), color}, {{next, 0.0f}, uvOf(next), color});
        prev = next;
    }
}

void GlUiPainter::DrawLabel(World& world, RichTextLabel& label) {
    if (label.text.empty())
        return;
    ScreenRect rect = RectTransform::ScreenRectOf(label.gameObject());
    Color base = label.EffectiveColor();
    if (base.a <= 0.0f)
        return;
    RectTransform* rt = label.rectTransform();
    // Pixels per canvas unit: from the rect transform if there is one, else from the parent
    // canvas, else 1.
    float scale = rt ? rt->PixelScale().y : 1.0f;
    if (rt == nullptr)
        if (Canvas* canvas = label.GetComponentInParent<Canvas>())
            scale = canvas->ScaleFactor();
    // Points into labels_, whose elements stay put when the map grows; entries are erased only at
    // the start of DrawCanvases, so it holds for this call.
    const CachedLabel* cached = LabelLayout(world, label, rect.size(), scale);
    if (cached == nullptr)
        return;
    FontFace* font = cached->face;
    SpriteSheet* sheet = cached->sheet.Get();
    const TextLayoutResult& layout = cached->layout;

    TextOutline* outline = label.GetComponent<TextOutline>();
    int outlinePx = 0;
    // Scaled, then rounded to whole pixels: 1.4 at scale 2 gives 3, while a result under half a
    // pixel gives 0 and no outline pass.
    if (outline != nullptr && outline->isActiveAndEnabled())
        outlinePx = std::max(0, static_cast<int>(std::lround(outline->width * scale)));

    auto drawGlyphs = [&](int outlineWidth, const Color* tint) {
        for (std::size_t i = 0; i < layout.elements.size(); ++i) {
            const PlacedElement& p = layout.elements[i];
            if (p.element.kind != RichTextElement::Kind::Glyph)
                continue;
            int px = FontFace::PixelSizeOf(p.pixelSize);
            GlGlyphAtlas& atlas = atlases_.Get(*font);
            const AtlasGlyph& g = atlas.Get(p.element.codepoint, px, outlineWidth);
            if (g.empty)
                continue;
            batch_.SetTexture(atlas.texture(), true);
            glm::vec2 pen = rect.min + p.pen;
            // Whole pixels keep glyphs crisp, and the same rounding in both passes keeps outline
            // and fill aligned.
            pen = glm::floor(pen + 0.5f);
            const Color own = cached->ColorOf(i, base);
            // The outline replaces the glyph's colour but is multiplied by its alpha, so it fades
            // along with the text.
            Color c = tint ? tint->WithAlpha(tint->a * own.a) : own;
            batch_.Rect(pen + g.offsetMin, pen + g.offsetMax, g.uvMin, g.uvMax, c.ToVec4());
        }
    };
    // All outlines go in before any fill; otherwise a glyph's outline would cover part of the
    // neighbour drawn before it.
    if (outlinePx > 0) {
        Color oc = outline->color.WithAlpha(outline->color.a);
        drawGlyphs(outlinePx, &oc);
    }
    drawGlyphs(0, nullptr);
    // Inline sprites come last, over the text and without an outline. One with no sheet, or an
    // index the sheet has no sprite for, is skipped.
    for (std::size_t i = 0; i < layout.elements.size(); ++i) {
        const PlacedElement& p = layout.elements[i];
        if (p.element.kind != RichTextElement::Kind::Sprite)
            continue;
        Sprite* s = sheet ? sheet->Get(p.element.spriteIndex) : nullptr;
        if (s == nullptr)
            continue;
        glm::vec2 uvMin, uvMax;
        batch_.SetTexture(SpriteTexture(world, s, uvMin, uvMax));
        batch_.Rect(rect.min + p.quadMin, rect.min + p.quadMax, uvMin, uvMax,
                    cached->ColorOf(i, base).ToVec4());
    }
}

const GlUiPainter::CachedLabel* GlUiPainter::LabelLayout(World& world, RichTextLabel& label,
                                                         glm::vec2 rectSize, float scale) {
    CachedLabel& c = labels_[&label];
    const std::filesystem::path& content = world.assets().contentDir();
    // A new label can be allocated at a destroyed one's address and so find its entry. The Ref
    // then no longer matches, and every stage is redone. A newly inserted entry looks the same.
    const bool fresh = c.label.Get() != &label;
    const bool textChanged = fresh || c.text != label.text || c.fontSize != label.fontSize;
    const bool fontChanged = fresh || c.font != label.font || c.fontContent != content;
    // Also true while a named sheet is not loaded or has been destroyed, so loading is tried again
    // at each draw, and the layout redone, until it succeeds.
    const bool sheetChanged =
        fresh || c.spriteSheet != label.spriteSheet || (!label.spriteSheet.empty() && !c.sheet);
    // With a font that failed to open this keeps returning null without a retry, until the font
    // name or content folder changes.
    if (!textChanged && !fontChanged && !sheetChanged && c.rectSize == rectSize &&
        c.wordWrap == label.wordWrap && c.scale == scale && c.alignment == label.alignment)
        return c.face ? &c : nullptr;

    // The inputs are recorded even if the font turns out to be missing, which is what lets the
    // early return above remember the failure.
    c.label = &label;
    c.rectSize = rectSize;
    c.wordWrap = label.wordWrap;
    c.scale = scale;
    c.alignment = label.alignment;
    if (fontChanged) {
        c.font = label.font;
        c.fontContent = content;
        c.face = GetFontFace(FontFace::ResolveFontFile(content, label.font));
    }
    if (sheetChanged) {
        c.spriteSheet = label.spriteSheet;
        SpriteSheet* sheet = nullptr;
        if (!label.spriteSheet.empty()) {
            std::string error;
            Asset* asset = world.assets().TryLoad(label.spriteSheet, error);
            sheet = dynamic_cast<SpriteSheet*>(asset);
            // insert reports true just the first time a name is added, which limits the repeated
            // attempts to one warning per sheet.
            if (sheet == nullptr && warned_.insert(label.spriteSheet).second)
                LogWarning("sprite sheet '" + label.spriteSheet +
                           "': " + (error.empty() ? std::string("not a SpriteSheet") : error));
        }
        c.sheet = sheet;
    }
    // Parsed at the unscaled font size; scale enters through the layout settings, so resizing the
    // canvas needs no new parse.
    if (textChanged) {
        c.text = label.text;
        c.fontSize = label.fontSize;
        ParseRichText(label.text, Color(1, 1, 1, 1), label.fontSize, c.parsed);
    }
    // Comes after the sheet and text stages, so those are up to date should a later font change
    // make the label drawable.
    if (c.face == nullptr)
        return nullptr;

    TextLayoutSettings& settings = c.settings;
    settings.rectSize = rectSize;
    settings.wordWrap = label.wordWrap;
    settings.scale = scale;
    AlignmentOf(label.alignment, settings.horizontal, settings.vertical);
    settings.spriteAspects.clear();
    if (SpriteSheet* sheet = c.sheet.Get()) {
        // One aspect per sheet entry, with 1 for an empty slot or a zero height, so positions here
        // stay equal to sprite indices. FillSpriteSize has to run first, or a sprite's size might
        // not be known yet.
        for (const auto& ref : sheet->sprites) {
            Sprite* s = ref.Get();
            if (s != nullptr)
                FillSpriteSize(*s, content);
            settings.spriteAspects.push_back(s && s->size.y > 0 ? s->size.x / s->size.y : 1.0f);
        }
    }
    LayoutText(c.parsed, *c.face, settings, c.layout);
    return &c;
}

void GlUiPainter::DrawOverlay(World& world, const std::string& text, glm::vec2 topLeft,
                              float pixelSize) {
    // Unlike labels, overlay text is parsed and laid out anew at each call.
    FontFace* font = GetFontFace(FontFace::DefaultFontFile());
    if (font == nullptr)
        return;
    TextLayoutSettings settings;
    settings.rectSize = {4096.0f, 0.0f};
    settings.horizontal = HorizontalAlign::Left;
    settings.vertical = VerticalAlign::Top;
    settings.wordWrap = false;
    TextLayoutResult layout =
        LayoutText(ParseRichText(text, Color(1, 1, 0.6f, 1), pixelSize), *font, settings);
    glm::vec2 origin = topLeft;
    batch_.SetTexture(textures_.white().id);
    float w = 0;
    for (float lw : layout.lineWidths) w = std::max(w, lw);
    // The backing box goes in before the glyphs so that they blend over it. Text hangs down from
    // topLeft, hence the negative height: at (10, 700) with a widest line of 120 and height 40,
    // the box spans (6, 656) to (134, 704), 4 pixels of padding on each side.
    batch_.Rect(origin + glm::vec2(-4, -layout.size.y - 4), origin + glm::vec2(w + 4, 4), {0, 0},
                {1, 1}, {0, 0, 0, 0.6f});
    int px = FontFace::PixelSizeOf(pixelSize);
    GlGlyphAtlas& atlas = atlases_.Get(*font);
    for (const PlacedElement& p : layout.elements) {
        if (p.element.kind != RichTextElement::Kind::Glyph)
            continue;
        const AtlasGlyph& g = atlas.Get(p.element.codepoint, px, 0);
        if (g.empty)
            continue;
        batch_.SetTexture(atlas.texture(), true);
        // Rounded to whole pixels as in DrawLabel; the colour comes straight from the parse, with
        // no label alpha to apply.
        glm::vec2 pen = glm::floor(origin + p.pen + 0.5f);
        batch_.Rect(pen + g.offsetMin, pen + g.offsetMax, g.uvMin, g.uvMax,
                    p.element.color.ToVec4());
    }
    (void)world;
}

}  // namespace engine
