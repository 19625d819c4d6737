#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RichTextLabel.h"

namespace engine {

class World;
class GlSpriteBatch;
class GlTextureCache;
class GlGlyphAtlasSet;
class Canvas;
class Graphic;
class Image;
class Sprite;
class FontFace;
struct ScreenRect;

// Draws the world's canvases over the screen in screen pixels (origin bottom-left): images
// (simple, sliced, filled) and rich-text labels, each with its effective colour and alpha.
class GlUiPainter {
public:
    GlUiPainter(GlSpriteBatch& batch, GlTextureCache& textures, GlGlyphAtlasSet& atlases)
        : batch_(batch), textures_(textures), atlases_(atlases) {}

    void DrawCanvases(World& world);
    // Plain text at a screen point (top-left of the first line), default font.
    void DrawOverlay(World& world, const std::string& text, glm::vec2 topLeft, float pixelSize);

private:
    // A label's layout, redone only when what it depends on changes; its storage is reused, so
    // a label that animates its size allocates nothing once it has been drawn. Colours are
    // not part of it: a fade or tint only changes what each element is drawn with.
    struct CachedLabel {
        Ref<RichTextLabel> label;
        std::string text, font, spriteSheet;
        std::filesystem::path fontContent;  // the content folder the font was found in
        float fontSize = 0.0f;
        glm::vec2 rectSize{0.0f};
        bool wordWrap = false;
        float scale = 0.0f;
        TextAlignment alignment{};
        FontFace* face = nullptr;
        Ref<SpriteSheet> sheet;
        // Parsed on opaque white: an element takes the label's colour where no tag set one,
        // else its own, faded by the label's alpha (as the parser does with a real colour).
        std::vector<RichTextElement> parsed;
        TextLayoutSettings settings;
        TextLayoutResult layout;

        // Element i of the layout as drawn for a label of colour `base`.
        Color ColorOf(std::size_t i, const Color& base) const {
            const RichTextElement& e = layout.elements[i].element;
            return e.baseColor ? base : e.color.WithAlpha(e.color.a * base.a);
        }
    };
    // Entries of destroyed labels are dropped this often (in frames).
    static constexpr std::uint64_t kLabelSweepFrames = 600;

    // Null when the label's font cannot be opened.
    const CachedLabel* LabelLayout(World& world, RichTextLabel& label, glm::vec2 rectSize,
                                   float scale);
    void DrawImage(World& world, Image& image);
    struct ImageQuad;
    // `size` is the rect's size on screen.
    void DrawSliced(Image& image, const Sprite& sprite, glm::vec2 size, const ImageQuad& quad);
    // Horizontal or vertical fill of `amount` (0..1].
    void DrawFilledAlong(const Image& image, float amount, const ImageQuad& quad);
    void DrawFilledRadial(const Image& image, float amount, const ImageQuad& quad);
    void DrawLabel(World& world, RichTextLabel& label);
    // The sprite's texture id and its uv rectangle; white without a sprite.
    std::uint32_t SpriteTexture(World& world, Sprite* sprite, glm::vec2& uvMin, glm::vec2& uvMax);

    GlSpriteBatch& batch_;
    GlTextureCache& textures_;
    GlGlyphAtlasSet& atlases_;
    std::set<std::string> warned_;
    std::unordered_map<const RichTextLabel*, CachedLabel> labels_;
    std::vector<Canvas*> canvases_;
    std::vector<Graphic*> graphics_;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
