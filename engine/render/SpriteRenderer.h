#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class SpriteDrawMode : int { Simple = 0, Sliced = 1, Tiled = 2 };
enum class SpriteMaskInteraction : int { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

// A sprite drawn in the world in its transform's XY plane (facing -Z, towards a camera that
// looks along +Z). Simple mode draws the sprite's pixel size / pixelsPerUnit; Sliced and Tiled
// draw `size` (world units before the transform's scale) with the borders kept, which is how a
// health bar's fill shrinks without squashing. Without a sprite a plain colour quad is drawn.
// Sprites draw after opaque meshes, by sortingOrder, then far to near.
class SpriteRenderer : public Behaviour {
    RAGMERGE_TYPE(SpriteRenderer)
public:
    Ref<Sprite> sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    glm::vec2 size{1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The drawn size in local units: the sprite's natural size in Simple mode, else `size`.
    glm::vec2 DrawnSize() const;
    void SetSize(glm::vec2 s) { size = s; }
    void SetColor(const Color& c) { color = c; }
};

}  // namespace engine

RAGMERGE_ENUM(engine::SpriteDrawMode, {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2})
RAGMERGE_ENUM(engine::SpriteMaskInteraction, {"None", 0}, {"VisibleInsideMask", 1},
              {"VisibleOutsideMask", 2})
