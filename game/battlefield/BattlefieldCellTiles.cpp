/*
 * Lays one flat sprite tile over each grid cell when the component starts, using the battlefield
 * found through its parents. Start works out each cell's centre in the battlefield's frame, turns
 * it into a world pose and passes it to MakeTile, which creates a child object with a sliced
 * sprite. Nothing here updates the tiles later, so a change to the grid or the settings afterwards
 * does not show.
 */
#include "game/battlefield/BattlefieldCellTiles.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battlefield/BattlefieldArea.h"

RAGMERGE_REGISTER_COMPONENT(BattlefieldCellTiles)

void BattlefieldCellTiles::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, sprite);
    FIELD(v, color);
    FIELD(v, rimColor);
    FIELD_RANGE(v, rimWidth, 0.0f, 10.0f);
    FIELD_RANGE(v, gap, 0.0f, 10.0f);
    FIELD_RANGE(v, height, -10.0f, 10.0f);
    FIELD(v, sortingOrder);
}

void BattlefieldCellTiles::Start() {
    const BattlefieldArea* area = GetComponentInParent<BattlefieldArea>();
    if (area == nullptr || tiles_ > 0)
        return;
    const int columns = std::clamp(area->gridSize.x, 0, BattlefieldArea::kMaxGridSide);
    const int rows = std::clamp(area->gridSize.y, 0, BattlefieldArea::kMaxGridSide);
    const float w = area->cellSize.x;
    const float d = area->cellSize.z;
    const glm::vec2 size(std::max(0.0f, w - gap), std::max(0.0f, d - gap));
    // The rim takes its width from both sides: a 1.0 cell with gap 0.16 and rim 0.05 gives size
    // 0.84 and inner 0.74. A rim wider than half the tile stops at zero, not at a negative size.
    const glm::vec2 inner = glm::max(size - glm::vec2(2.0f * rimWidth), glm::vec2(0.0f));
    const engine::Transform& field = area->transform();
    // Lying on the ground, facing up.
    const glm::quat flat = field.rotation() * engine::Euler(90.0f, 0.0f, 0.0f);
    // Centres are symmetric about the battlefield's origin: 3 columns of width 2 fall at x = -2, 0
    // and 2. Row 0 has the greatest z, and later rows step down from it.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The same layout as the battlefield's own grid.
            const glm::vec3 local(w * 0.5f - w * columns * 0.5f + w * c, height,
                                  d * rows * 0.5f - d * 0.5f - d * r);
            const glm::vec3 at = field.position() + field.rotation() * local;
            const std::string name = "Cell" + std::to_string(c + r * columns);
            if (rimWidth > 0.0f)
                MakeTile(name + "Rim", at, flat, size, rimColor, sortingOrder - 1);
            MakeTile(name, at + glm::vec3(0.0f, 0.002f, 0.0f), flat, inner, color, sortingOrder);
            // Counts cells, not objects, so a rim adds nothing.
            ++tiles_;
        }
    }
}

engine::GameObject* BattlefieldCellTiles::MakeTile(const std::string& name,
                                                   const glm::vec3& position,
                                                   const glm::quat& rotation, glm::vec2 size,
                                                   const engine::Color& tint, int order) {
    engine::GameObject* tile = world().CreateGameObject(name, &transform());
    tile->transform().SetPositionAndRotation(position, rotation);
    auto* renderer = tile->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = sprite.Get();
    renderer->color = tint;
    renderer->sortingOrder = order;
    renderer->drawMode = engine::SpriteDrawMode::Sliced;
    renderer->SetSize(size);
    return tile;
}
