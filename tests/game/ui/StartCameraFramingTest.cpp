// The start screen's camera keeps the player's whole board above the add button, on the boards
// of every size.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/controls/UIButton.h"
#include "game/core/LevelManager.h"
#include "game/flow/CurrentLevel.h"
#include "game/ui/StartCameraFraming.h"
#include "game/ui/UIStartPanel.h"
#include "support/MainSceneFixture.h"

namespace {

// The wooden rim drawn around the cells reaches this far beyond the last row's edge.
constexpr float kRimBeyondCells = 0.42f;

class StartCameraFramingTest : public test_support::MainSceneFixture {
protected:
    void Open(int levelIndex, glm::ivec2 size) {
        prefs->DeleteAll();
        prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, levelIndex);
        ASSERT_NO_FATAL_FAILURE(LoadMainScene());
        world->SetScreenSize(size);
        Run(1.5f);  // the camera has settled on the start screen
    }

    // Screen y (upwards) of the board's drawn edge nearest to the camera, and of the add
    // button's top.
    void Measure(float& rimY, float& addTop) {
        BattlefieldArea* area = CurrentPlayerArea();
        ASSERT_NE(area, nullptr);
        float nearest = 1e9f;
        for (int i = 0; i < area->CellCount(); ++i)
            nearest = std::min(nearest, area->GetCell(i)->position.z);
        const glm::vec3 rim(0.0f, 0.16f, nearest - 0.5f * area->cellSize.z - kRimBeyondCells);
        rimY = engine::Camera::main(*world)->WorldToScreenPoint(rim).y;
        addTop = engine::RectTransform::ScreenRectOf(
                     world->FindObjectOfType<UIStartPanel>()->AddButton()->gameObject())
                     .max.y;
    }
};

TEST_F(StartCameraFramingTest, TheAddButtonCoversNoRowOfAnyBoard) {
    struct Case {
        int levelIndex;
        int cells;
    };
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        for (const Case c : {Case{4, 6}, Case{14, 8}, Case{33, 12}}) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + ", level index " +
                         std::to_string(c.levelIndex));
            ASSERT_NO_FATAL_FAILURE(Open(c.levelIndex, size));
            ASSERT_EQ(CurrentPlayerArea()->AuthoredCellCount(), c.cells);
            float rimY = 0.0f, addTop = 0.0f;
            ASSERT_NO_FATAL_FAILURE(Measure(rimY, addTop));
            EXPECT_GT(rimY, addTop) << "the board's near rim is under the add button";
        }
    }
}

TEST_F(StartCameraFramingTest, OnlyADeeperBoardMovesTheCamera) {
    ASSERT_NO_FATAL_FAILURE(Open(14, glm::ivec2(540, 960)));
    auto* framing = world->FindObjectOfType<StartCameraFraming>();
    ASSERT_NE(framing, nullptr);
    EXPECT_FLOAT_EQ(framing->StepBack(), 0.0f);
    ASSERT_NO_FATAL_FAILURE(Open(33, glm::ivec2(540, 960)));
    framing = world->FindObjectOfType<StartCameraFraming>();
    EXPECT_GT(framing->StepBack(), 1.0f);
}

}  // namespace
