#pragma once

#include <filesystem>
#include <set>
#include <string>

#include <glm/vec2.hpp>

#include "engine/math/Color.h"

namespace engine {

class World;
class GlSpriteBatch;
class GlTextureCache;
class GlGlyphAtlasSet;
class Image;
class RichTextLabel;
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
    void DrawImage(World& world, Image& image);
    void DrawLabel(World& world, RichTextLabel& label);
    // The sprite's texture id and its uv rectangle; white without a sprite.
    std::uint32_t SpriteTexture(World& world, Sprite* sprite, glm::vec2& uvMin, glm::vec2& uvMax);

    GlSpriteBatch& batch_;
    GlTextureCache& textures_;
    GlGlyphAtlasSet& atlases_;
    std::set<std::string> warned_;
};

}  // namespace engine
