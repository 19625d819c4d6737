#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

class BattlefieldArea;

// Draws the cells of the battlefield above it as flat rounded tiles on its board, so a player
// sees where fighters stand and where a dragged one may land. The tiles follow the grid's
// columns, rows and spacing; they are built once, on the first frame.
class BattlefieldCellTiles final : public engine::Behaviour {
    RAGMERGE_TYPE(BattlefieldCellTiles)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    // The tiles built, in cell order.
    int TileCount() const { return tiles_; }

    engine::Ref<engine::Sprite> sprite;
    engine::Color color{1.0f, 1.0f, 1.0f, 0.3f};
    // A darker border drawn round each tile, rimWidth wide (0: none).
    engine::Color rimColor{0.0f, 0.0f, 0.0f, 0.25f};
    float rimWidth = 0.0f;
    // Space left between neighbouring tiles, world units.
    float gap = 0.16f;
    // Above the battlefield's ground, world units.
    float height = 0.03f;
    int sortingOrder = -10;

private:
    engine::GameObject* MakeTile(const std::string& name, const glm::vec3& position,
                                 const glm::quat& rotation, glm::vec2 size,
                                 const engine::Color& tint, int order);

    int tiles_ = 0;
};
