// The whole loop through the real input path: buy, merge by dragging, start, fight, win, go on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/characters/Character.h"
#include "game/controls/UIButton.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/LevelMaster.h"
#include "game/phases/main/UIManager.h"
#include "game/tools/Autoplayer.h"
#include "game/ui/UIStartPanel.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

using test_support::kFrame;

// Helpers for tests that act through simulated input. They work on the fixture's world, so a test
// loads the scene, directly or with StartProgram, before it uses the others.
class FullLoopTest : public test_support::MainSceneFixture {
protected:
    void StartProgram() {
        LoadMainScene();
        Run(1.5f);
    }

    // Runs until `done` holds or the game-time limit passes; answers whether it held.
    bool RunUntil(const std::function<bool()>& done, float limitSeconds) {
        // The limit is counted in game time, which the ticks themselves advance.
        const float end = world->time().time + limitSeconds;
        while (!done() && world->time().time < end) world->Tick(kFrame);
        // Asked once more after the loop, so a condition that comes true on the last tick still
        // counts. A condition with side effects therefore runs one extra time with no tick after
        // it.
        return done();
    }

    // Looks the board up from the current level on each call, so after a level change it has to be
    // called again rather than reusing an earlier reference.
    BattlefieldArea& PlayerArea() {
        engine::GameObject* root = LevelManager::Default()->CurrentLevelRoot();
        return *root->GetComponentInChildren<LevelMaster>()->PlayerBattlefield();
    }

    void TapButton(UIButton& button) {
        test_support::HoldTap(*world,
                              engine::RectTransform::ScreenRectOf(button.gameObject()).center());
        Run(0.3f);
    }
};

TEST_F(FullLoopTest, BuyMergeFightWinAndGoOnWithTheSavedParty) {
    prefs->SetInt("MoneyCount", 200);
    // A player past the lessons (two levels advanced this run) buys and merges freely on the
    // first level; the lessons' own loop is played by the scripted player below and elsewhere.
    LoadMainScene();
    LevelManager::Default()->localCounter = 2;
    Run(1.5f);
    auto* panel = world->FindObjectOfType<UIStartPanel>();
    ASSERT_NE(panel, nullptr);
    TapButton(*panel->AddButton());
    TapButton(*panel->AddButton());
    // The second fighter costs more than the first: 200 - 10 - 138 leaves 52.
    EXPECT_EQ(MoneyService::Default()->GetMoney(), 200 - 10 - 138);

    BattlefieldArea& area = PlayerArea();
    BattlefieldCell* a = area.GetCell(0);
    BattlefieldCell* b = area.GetCell(1);
    ASSERT_TRUE(a->hasCharacter && b->hasCharacter);
    // Copied now, because the merge empties cell 0 and changes the fighter in cell 1.
    const std::string bought = a->character->specifier;

    // Hold on the first fighter until it is picked up, then drag it onto its twin.
    const glm::vec2 from = ScreenOf(a->position), to = ScreenOf(b->position);
    input().Press(from);
    // The press has to outlast timeToSelect for the pick-up; the extra 0.2 seconds is margin.
    Run(GameData::Default()->timeToSelect + 0.2f);
    for (int i = 1; i <= 12; ++i) {
        // Twelve equal steps, one per frame: i = 6 is halfway and i = 12 lands exactly on the
        // target.
        input().Move(from + (to - from) * (static_cast<float>(i) / 12));
        world->Tick(kFrame);
    }
    Run(1.0f);
    input().Release(to);
    Run(1.0f);
    // A refused drop would leave cell 0 filled, and a plain move would keep the specifier, so
    // these checks together prove a merge.
    EXPECT_FALSE(a->hasCharacter);
    ASSERT_TRUE(b->hasCharacter);
    const std::string merged = b->character->specifier;
    EXPECT_NE(merged, bought);

    // A quick tap on the bare screen starts the battle once the camera has arrived.
    const glm::vec2 sky(world->screenSize().x * 0.5f, world->screenSize().y * 0.92f);
    test_support::HoldTap(*world, sky);
    EXPECT_EQ(State(), UIState::Process);
    // Stops on either result, so a lost fight ends the wait early and the next check reports it.
    ASSERT_TRUE(
        RunUntil([&] { return State() == UIState::Win || State() == UIState::Fail; }, 90.0f));
    EXPECT_EQ(State(), UIState::Win);
    ASSERT_FALSE(analytics.Events().empty());

    Run(1.5f);
    Autoplayer player(*world);
    // The condition also drives the player: RunUntil evaluates it before each tick, which gives
    // BeforeFrame its turn ahead of every frame.
    ASSERT_TRUE(RunUntil(
        [&] {
            player.BeforeFrame();
            return LevelManager::Default()->CurrentLevelCount() == 2 && State() == UIState::Start;
        },
        10.0f));
    EXPECT_EQ(player.resultsPressed(), 1);
    Run(1.0f);
    BattlefieldArea& next = PlayerArea();
    // The party carries over by cell: the merged fighter stands in cell 1 again and cell 0 stays
    // empty.
    ASSERT_TRUE(next.GetCell(1)->hasCharacter);
    EXPECT_EQ(next.GetCell(1)->character->specifier, merged);
    EXPECT_FALSE(next.GetCell(0)->hasCharacter);
}

TEST_F(FullLoopTest, AutoplayerPlaysSeveralLevelsAndTheProgressSurvivesARestart) {
    StartProgram();
    Autoplayer player(*world);
    // Unscaled time, so a change of time scale does not stretch the limit.
    const float end = world->time().unscaledTime + 240.0f;
    while (world->time().unscaledTime < end && LevelManager::Default()->CurrentLevelCount() < 3) {
        player.BeforeFrame();
        world->Tick(kFrame);
    }
    // The loop aims for level 3, but running out of time on level 2 still passes; the counters in
    // the message show how far the player got.
    EXPECT_GE(LevelManager::Default()->CurrentLevelCount(), 2)
        << "purchases " << player.purchases() << " merges " << player.merges() << " starts "
        << player.battlesStarted() << " results " << player.resultsPressed() << " state "
        << static_cast<int>(State());
    EXPECT_GE(player.purchases(), 1);
    EXPECT_GE(player.battlesStarted(), 1);
    int levelsStarted = 0;
    for (const auto& e : analytics.Events()) levelsStarted += e.event == "level_started";
    EXPECT_GE(levelsStarted, 1);

    const int level = LevelManager::Default()->CurrentLevelCount();
    const int money = MoneyService::Default()->GetMoney();
    // Loading the scene again plays the restart, so level and money are read beforehand to compare
    // with what comes back.
    StartProgram();
    EXPECT_EQ(LevelManager::Default()->CurrentLevelCount(), level);
    EXPECT_EQ(MoneyService::Default()->GetMoney(), money);
}

}  // namespace
