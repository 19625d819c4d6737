/*
 * Loads the real main scene and plays its opening steps: the first start, the tap into battle and
 * the move to the next level. Each test calls Load first and then reaches the services through
 * their Default() accessors. Input goes through simulated taps and pointer presses at the buttons'
 * screen positions, so layout and routing take part as well. Results are read back from phases,
 * camera priorities, stored keys and analytics, with simulated time deciding when each must have
 * changed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/ContentLoader.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/FlowTestSupport.h"
#include "game/phases/camera/CameraBrain.h"
#include "game/phases/camera/CameraSystem.h"
#include "game/phases/camera/LevelTransitionEffect.h"
#include "game/phases/main/UIManager.h"
#include "support/HumanInput.h"

namespace {

using Orlath::UI::Camera::CameraBrain;
using Orlath::UI::Camera::CameraState;
using Orlath::UI::Camera::CameraSystem;
using Orlath::UI::Camera::LevelTransitionEffect;
using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

class MainSceneTest : public flow_test::FlowTest {
protected:
    // The extra frame after loading gives the scene one update before a test looks at it.
    void Load() {
        std::string error;
        ASSERT_TRUE(engine::LoadScene(world(), "scenes/main.json", error)) << error;
        Frames(1);
    }

    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = world().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }

    // The cover's opening as a number: 1 is fully open and 0 fully closed. Only x is read.
    float HoleScale() {
        return LevelTransitionEffect::Default()->_hole->transform().localScale().x;
    }

    // The five keys are the game's whole persisted state.
    void ExpectOnlyTheFiveKeys() {
        // Counts how many of the five exist and compares that with the size of the store. A
        // missing key is fine, a foreign one is not: four known keys and one other give 4 against
        // 5.
        int present = 0;
        for (const char* key :
             {"MoneyCount", "UnitBuyCount", "PartyStruct", "CurrentLevelCount", "LastLevelIndex"})
            present += prefs().HasKey(key);
        EXPECT_EQ(prefs().KeyCount(), static_cast<std::size_t>(present));
    }
};

TEST_F(MainSceneTest, LoadsHeadlessIntoTheStartPhaseOnTheFirstLevel) {
    Load();
    ASSERT_NE(LevelManager::Default(), nullptr);
    EXPECT_EQ(LevelManager::Default()->CurrentLevelIndex, 0);
    EXPECT_EQ(LevelManager::Default()->CurrentLevelRoot()->name(), "BattleLevel01");
    EXPECT_EQ(UIManager::Default()->CurentState(), UIState::Start);
    EXPECT_TRUE(Object("Canvas/StartPanel").activeSelf());
    EXPECT_FALSE(Object("Canvas/WinPanel").activeSelf());
    EXPECT_FALSE(Object("Canvas/ProcessPanel").activeSelf());
    EXPECT_FALSE(Object("Canvas/FailPanel").activeSelf());
    EXPECT_EQ(CameraBrain::Default()->Camera(), engine::Camera::main(world()));
    EXPECT_EQ(LevelTransitionEffect::Default()->transform().parent(),
              &CameraBrain::Default()->transform());
    EXPECT_EQ(HoleScale(), 1.0f);

    EXPECT_EQ(MoneyService::Default()->GetMoney(), 20);
    EXPECT_EQ(prefs().GetInt("MoneyCount"), 20);
    EXPECT_EQ(prefs().GetInt("UnitBuyCount", 0), 0);
    EXPECT_EQ(prefs().GetString("PartyStruct"), "");
    EXPECT_EQ(prefs().GetInt("CurrentLevelCount", 0), 0);
    // The fallback of -1 differs from the expected 0, so this passes only if the index was really
    // written. The fallbacks of 0 above accept an absent key too.
    EXPECT_EQ(prefs().GetInt("LastLevelIndex", -1), 0);
    ExpectOnlyTheFiveKeys();
}

TEST_F(MainSceneTest, TapToStartMovesToTheBattleAndTheBrainArrivesAtItsCamera) {
    Load();
    // The start control only opens with a fighter on the board.
    const glm::vec2 add = Object("Canvas/StartPanel/AddButton")
                              .GetComponent<engine::RectTransform>()
                              ->GetScreenRect()
                              .center();
    test_support::HoldTap(world(), add);
    world().RunFor(0.2f);
    test_support::HoldTap(world(), {540, 1800});
    EXPECT_EQ(UIManager::Default()->CurentState(), UIState::Process);
    EXPECT_EQ(CameraSystem::Default()->CurentState(), CameraState::Process);
    // The selected camera is the one with priority 1; the start camera must have dropped to 0, or
    // the two would compete for the brain.
    EXPECT_EQ((*CameraSystem::Default())[CameraState::Process]->Priority(), 1);
    EXPECT_EQ((*CameraSystem::Default())[CameraState::Start]->Priority(), 0);
    const glm::vec3 target =
        (*CameraSystem::Default())[CameraState::Process]->transform().position();
    // The full blend time plus two frames of slack, so that rounding to whole frames cannot leave
    // the brain just short of its goal.
    world().RunFor(CameraBrain::Default()->defaultBlendTime + 2 * flow_test::kFrame);
    EXPECT_LT(glm::distance2(CameraBrain::Default()->transform().position(), target), 0.1f);
}

// A double tap on the win panel's Next button through the real pointer routing.
TEST_F(MainSceneTest, NextTappedTwiceAdvancesOneLevelBehindTheCover) {
    Load();
    // The phases are set by hand, UI and camera in step, so the win panel is reached without
    // fighting a battle.
    UIManager::Default()->SetCurentState(UIState::Process);
    CameraSystem::Default()->SetCurentState(CameraState::Process);
    UIManager::Default()->SetCurentState(UIState::Win);
    CameraSystem::Default()->SetCurentState(CameraState::Win);
    world().RunFor(0.5f);

    LevelManager& levels = *LevelManager::Default();
    // The starting values are ones the checks below reject, so a listener that never ran cannot
    // pass for a correct placement.
    float placedAt = -1.0f;
    UIState phaseAtPlacement = UIState::Fail;
    float holeAtPlacement = -1.0f;
    int placements = 0;
    // Added after Load, so the placement of the first level is not counted. The listener copies
    // phase and cover at the very moment of placement, because both have moved on by the time the
    // test can look.
    levels.OnLevelLoaded.Add([&] {
        ++placements;
        placedAt = world().time().time;
        phaseAtPlacement = UIManager::Default()->CurentState();
        holeAtPlacement = HoleScale();
    });

    const glm::vec2 next = Object("Canvas/WinPanel/NextButton")
                               .GetComponent<engine::RectTransform>()
                               ->GetScreenRect()
                               .center();
    engine::InputDriver& driver = world().GetSystem<engine::InputDriver>();
    const float clickedAt = world().time().time;
    // Press and release fall in the same frame, and the second tap follows two frames later, well
    // before the cover has closed.
    driver.Press(next);
    driver.Release(next);
    Frames(2);
    driver.Press(next);
    driver.Release(next);

    // Two frames have already passed since the first tap, so this stops about one frame before the
    // half second: nothing may be placed yet. The next run of two frames ends about one frame
    // after it, which pins the placement between the two.
    world().RunFor(0.5f - 3 * flow_test::kFrame);
    EXPECT_EQ(placements, 0);
    EXPECT_EQ(UIManager::Default()->CurentState(), UIState::Win);
    world().RunFor(2 * flow_test::kFrame);
    ASSERT_EQ(placements, 1);
    EXPECT_NEAR(placedAt - clickedAt, 0.5f, 1.5f * flow_test::kFrame);
    EXPECT_EQ(holeAtPlacement, 0.0f) << "placed behind the closed cover";
    EXPECT_EQ(phaseAtPlacement, UIState::Win) << "the level comes before the phase";
    EXPECT_EQ(UIManager::Default()->CurentState(), UIState::Start);
    EXPECT_EQ(CameraSystem::Default()->CurentState(), CameraState::Start);
    EXPECT_EQ(levels.CurrentLevelIndex, 1);
    EXPECT_EQ(levels.CurrentLevelRoot()->name(), "BattleLevel02");

    float openedAt = -1.0f;
    // Polls frame by frame, for 60 at most, since no event is used for the opening. Half a second
    // of closing and half a second of opening put the result near 1.0 after the first tap.
    for (int i = 0; i < 60 && openedAt < 0.0f; ++i) {
        Frames(1);
        if (HoleScale() == 1.0f)
            openedAt = world().time().time;
    }
    EXPECT_NEAR(openedAt - clickedAt, 1.0f, 1.5f * flow_test::kFrame);

    // Leaves time for a late effect of the second tap; a second advance would show as two
    // placements or level index 2.
    world().RunFor(1.5f);
    EXPECT_EQ(placements, 1);
    EXPECT_EQ(levels.CurrentLevelIndex, 1);
    EXPECT_EQ(prefs().GetInt("CurrentLevelCount"), 1);
    EXPECT_EQ(prefs().GetInt("LastLevelIndex"), 1);
    ExpectOnlyTheFiveKeys();
    int completed = 0;
    for (const auto& e : analytics_.Events()) completed += e.event == "level_completed";
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Object("Canvas/StartPanel").activeSelf());
}

}  // namespace
