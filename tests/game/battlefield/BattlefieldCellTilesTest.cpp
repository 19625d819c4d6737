#include "game/battlefield/BattlefieldCellTiles.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/flow/FlowTestSupport.h"

namespace {

class BattlefieldCellTilesTest : public flow_test::FlowTest {};

// A turned, displaced 3 x 2 battlefield with its board below it: one tile (and one rim) per
// cell, centred on the cell, lying flat and facing up, the size of the cell less the gap.
TEST_F(BattlefieldCellTilesTest, OneFlatTileOnEveryCellOfTheGrid) {
    auto* area = Create<BattlefieldArea>("Field", [](BattlefieldArea& a) {
        a.gridSize = {3, 2};
        a.cellSize = {1.6f, 0.0f, 1.8f};
        a.transform().SetPositionAndRotation({1.0f, 0.0f, 4.5f}, engine::Euler(0.0f, 180.0f, 0.0f));
    });
    area->Prepare();
    auto* tiles = Create<BattlefieldCellTiles>(
        "Board",
        [](BattlefieldCellTiles& t) {
            t.gap = 0.2f;
            t.rimWidth = 0.05f;
        },
        &area->transform());
    Frames(1);
    ASSERT_EQ(tiles->TileCount(), area->CellCount());
    for (int i = 0; i < area->CellCount(); ++i) {
        SCOPED_TRACE(i);
        engine::Transform* tile = tiles->transform().Find("Cell" + std::to_string(i));
        engine::Transform* rim = tiles->transform().Find("Cell" + std::to_string(i) + "Rim");
        ASSERT_TRUE(tile != nullptr && rim != nullptr);
        const glm::vec3 cell = area->GetCell(i)->position;
        EXPECT_LT(glm::distance(glm::vec2(tile->position().x, tile->position().z),
                                glm::vec2(cell.x, cell.z)),
                  1e-4f);
        EXPECT_GT(tile->position().y, cell.y);
        // The sprite's face (-Z) points up.
        EXPECT_GT(glm::dot(-tile->forward(), glm::vec3(0, 1, 0)), 0.999f);
        auto* sprite = tile->gameObject().GetComponent<engine::SpriteRenderer>();
        auto* border = rim->gameObject().GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(sprite != nullptr && border != nullptr);
        EXPECT_NEAR(border->size.x, 1.4f, 1e-5f);
        EXPECT_NEAR(border->size.y, 1.6f, 1e-5f);
        EXPECT_NEAR(sprite->size.x, 1.3f, 1e-5f);
        EXPECT_LT(border->sortingOrder, sprite->sortingOrder) << "the rim draws under the tile";
    }
    // Built once: a second first frame never happens, and nothing more is added.
    Frames(5);
    EXPECT_EQ(tiles->transform().childCount(), 2 * area->CellCount());
}

}  // namespace
