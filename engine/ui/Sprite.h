#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Asset.h"

namespace engine {

// A picture for UI images and world sprites: a texture file and the pixel rectangle used from
// it. The renderer's loader fills size from the texture when it is left zero.
class Sprite : public Asset {
    RAGMERGE_TYPE(Sprite)
public:
    // Content-relative texture file, e.g. "sprites/button.png".
    std::string texturePath;
    // Pixel size of the sprite.
    glm::vec2 size{0.0f};
    // Pixel rectangle inside the texture (x, y from the bottom-left, width, height); a zero
    // width or height means the whole texture.
    glm::vec4 textureRect{0.0f};
    // 9-slice borders in pixels: left, bottom, right, top.
    glm::vec4 border{0.0f};
    float pixelsPerUnit = 100.0f;
    glm::vec2 pivot{0.5f, 0.5f};

    // Owned by the renderer (its texture id); never saved.
    std::uint32_t rendererTexture = 0;

    void Fields(FieldVisitor& v) override;

    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace engine
