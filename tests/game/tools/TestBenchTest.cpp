// The mouse test bench, on its own scene: hold, move and merge fighters without the start panel.
#include "game/tools/Test.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/characters/Character.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Loads the bench scene and lets it run for half a second before looking anything up. `bench` and
// `area` point into the world, so they are valid only as long as it lives.
class TestBenchTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>(engine::WorldSettings{RAGMERGE_CONTENT_DIR, 3});
        std::string error;
        ASSERT_TRUE(engine::LoadScene(*world, "scenes/testbench.json", error)) << error;
        Run(0.5f);
        bench = world->FindObjectOfType<::Test>();
        ASSERT_NE(bench, nullptr);
        area = bench->area.Get();
        ASSERT_NE(area, nullptr);
    }
    void Run(float seconds) { world->RunFor(seconds, kFrame); }
    engine::InputDriver& input() { return world->GetSystem<engine::InputDriver>(); }
    // Aims 0.9 above the cell, at the body of a fighter standing there, while GroundOfCell aims at
    // the cell itself.
    glm::vec2 ScreenOfCell(int id) {
        return glm::vec2(engine::Camera::main(*world)->WorldToScreenPoint(
            area->GetCell(id)->position + glm::vec3(0, 0.9f, 0)));
    }
    glm::vec2 GroundOfCell(int id) {
        return glm::vec2(
            engine::Camera::main(*world)->WorldToScreenPoint(area->GetCell(id)->position));
    }
    // Press on `from`, move over `over` a few frames, release there.
    void Drag(glm::vec2 from, glm::vec2 over) {
        // Holds still for 0.1 s, then moves in six equal steps, the last of which lands exactly on
        // `over`, so the release happens where the finger already is.
        input().Press(from);
        Run(0.1f);
        for (int i = 1; i <= 6; ++i) {
            input().Move(from + (over - from) * (static_cast<float>(i) / 6.0f));
            world->Tick(kFrame);
        }
        input().Release(over);
        world->Tick(kFrame);
    }

    std::unique_ptr<engine::World> world;
    ::Test* bench = nullptr;
    BattlefieldArea* area = nullptr;
};

// Fighters fill cells 0 to startCount - 1 without gaps, and AddCharacter takes the next cell.
TEST_F(TestBenchTest, TheBenchOpensWithItsFightersInCellOrder) {
    for (int i = 0; i < area->CellCount(); ++i)
        EXPECT_EQ(area->GetCell(i)->hasCharacter, i < bench->startCount) << i;
    bench->AddCharacter();
    EXPECT_TRUE(area->GetCell(bench->startCount)->hasCharacter);
}

TEST_F(TestBenchTest, AReleaseOverItsOwnCellKeepsTheFighterHeld) {
    Character* fighter = area->GetCell(0)->character.Get();
    ASSERT_NE(fighter, nullptr);
    // The two points differ on screen but belong to the same cell, so the pointer does move during
    // this drag.
    Drag(ScreenOfCell(0), GroundOfCell(0));
    Run(1.2f);
    EXPECT_EQ(bench->character.Get(), fighter) << "held for the next press";
    EXPECT_FALSE(bench->moveToPoint);
    EXPECT_EQ(area->GetCell(0)->character.Get(), fighter);

    // The next press continues with it: onto a free cell.
    const int free = bench->startCount;
    // This press aims at the ground and not at the fighter's body; the fighter already held is the
    // one that moves.
    Drag(GroundOfCell(0), GroundOfCell(free));
    Run(1.2f);
    EXPECT_FALSE(area->GetCell(0)->hasCharacter);
    EXPECT_EQ(area->GetCell(free)->character.Get(), fighter);
    EXPECT_LT(glm::distance(fighter->transform().position(), area->GetCell(free)->position), 0.3f);
    // Reaching a free cell ends the hold, unlike the release over its own cell above.
    EXPECT_EQ(bench->character.Get(), nullptr);
}

TEST_F(TestBenchTest, DraggingOntoAnEqualFighterMergesThem) {
    const std::string kind = area->GetCell(0)->character->specifier;
    ASSERT_EQ(area->GetCell(1)->character->specifier, kind);
    Drag(ScreenOfCell(0), GroundOfCell(1));
    // The release only marks the merge. The cells are checked after another 1.2 s, when two
    // fighters have become one of another kind in the target cell.
    EXPECT_TRUE(bench->toMerge);
    Run(1.2f);
    EXPECT_FALSE(area->GetCell(0)->hasCharacter);
    ASSERT_TRUE(area->GetCell(1)->hasCharacter);
    EXPECT_NE(area->GetCell(1)->character->specifier, kind);
    EXPECT_EQ(area->CharactersCount(), bench->startCount - 1);
}

}  // namespace
