// Picking a fighter up is felt and taught: a drag that starts before the rest is over says
// "HOLD TO PICK UP"; the rest lifts the fighter and pops the marker; vibration is a setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/flow/CurrentLevel.h"
#include "game/flow/LevelMaster.h"
#include "game/flow/PartyManager.h"
#include "game/sound/UISoundToggle.h"
#include "game/ui/UIPickUpHint.h"
#include "game/ui/UIStartPanel.h"
#include "game/ui/UITutorialCharacterMerge.h"
#include "game/settings/VibrationSetting.h"
#include "support/MainSceneFixture.h"

namespace {

class UIPickUpHintTest : public test_support::MainSceneFixture {
protected:
    // The saved party puts one fighter on cell 0 and leaves cell 4 free for the drags. The pick-up
    // counter is fed by the panel's own event, so the tests need not look into the fighter.
    void SetUp() override {
        MainSceneFixture::SetUp();
        prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, 2);
        prefs->SetString(PartyManager::PREFS_PARTY, "0.thrower_1,");
        prefs->SetInt(PartyManager::PREFS_BUY_COUNT, 1);
        // A fatal failure inside a helper only leaves that helper; this wrapper ends the set-up as
        // well, before the scene is searched.
        ASSERT_NO_FATAL_FAILURE(LoadMainScene());
        Run(0.5f);
        hint = world->FindObjectOfType<UIPickUpHint>();
        panel = world->FindObjectOfType<UIStartPanel>();
        area = CurrentPlayerArea();
        ASSERT_TRUE(hint && panel && area);
        panel->OnPickUp.Add([this](Character*) { ++pickUps; });
    }
    // Presses on cell 0, waits `rest` seconds, then slides to cell 4 and lets go.
    void Drag(float rest) {
        const glm::vec2 from = ScreenOf(area->GetCell(0)->position);
        const glm::vec2 to = ScreenOf(area->GetCell(4)->position);
        input().Press(from);
        Run(rest);
        // Ten equal steps, one each frame, the fifth being halfway. The finger passes over the
        // board like a real drag instead of jumping to the target.
        for (int i = 1; i <= 10; ++i) {
            input().Move(from + (to - from) * (static_cast<float>(i) / 10));
            world->Tick(test_support::kFrame);
        }
        input().Release(to);
        // Time for a dropped fighter to settle. A hint that was raised must outlast it, as the
        // tests look for it only afterwards.
        Run(0.8f);
    }

    UIPickUpHint* hint = nullptr;
    UIStartPanel* panel = nullptr;
    BattlefieldArea* area = nullptr;
    int pickUps = 0;
};

TEST_F(UIPickUpHintTest, ADragThatMovedTooEarlySaysHoldAndMovesNothing) {
    // The finger is down for 0.05 s and then moves for ten frames, about 0.22 s in all, which
    // stays short of the 0.3 s needed to pick up.
    Drag(0.05f);
    EXPECT_EQ(pickUps, 0);
    EXPECT_TRUE(area->GetCell(0)->hasCharacter) << "the fighter stayed";
    EXPECT_TRUE(hint->IsShown());
    // Together with the wait in Drag this bounds the hint: still up 0.8 s after the release, gone
    // by 2.8 s.
    Run(2.0f);
    EXPECT_FALSE(hint->IsShown()) << "a moment, then it goes";
}

TEST_F(UIPickUpHintTest, ARestLiftsTheFighterAndSaysNothing) {
    // Built on the configured time, so the test keeps holding long enough if that setting changes.
    Drag(GameData::Default()->timeToSelect + 0.1f);
    EXPECT_EQ(pickUps, 1);
    EXPECT_FALSE(hint->IsShown());
    EXPECT_TRUE(area->GetCell(4)->hasCharacter) << "moved";
}

TEST_F(UIPickUpHintTest, TheMarkerPopsAtThePickUp) {
    BattleMover* mover = CurrentLevelMaster()->BattleMover();
    ASSERT_TRUE(mover && mover->selectIndicator);
    // The resting size is measured before the press and not assumed to be 1; both later checks are
    // relative to it.
    const float rest = mover->selectIndicator->transform().localScale().x;
    input().Press(ScreenOf(area->GetCell(0)->position));
    Run(GameData::Default()->timeToSelect + 0.05f);
    ASSERT_EQ(pickUps, 1);
    EXPECT_GT(mover->selectIndicator->transform().localScale().x, rest * 1.1f);
    Run(0.5f);
    // The finger is still down, so the marker returns to its size by itself and not because of the
    // release.
    EXPECT_NEAR(mover->selectIndicator->transform().localScale().x, rest, 1e-3f);
    input().Release(ScreenOf(area->GetCell(0)->position));
}

TEST_F(UIPickUpHintTest, VibrationIsOnForAFreshInstallAndItsToggleIsKept) {
    EXPECT_TRUE(VibrationSetting::On());
    UISoundToggle* toggle = nullptr;
    std::vector<UISoundToggle*> toggles;
    world->Find("PanelCanvas")->GetComponentsInChildren(toggles, true);
    // The same toggle class serves several settings, so the vibration one is picked by its setting
    // and not by its type.
    for (UISoundToggle* t : toggles)
        if (t->setting == UISoundToggle::Setting::Vibration)
            toggle = t;
    ASSERT_NE(toggle, nullptr) << "the settings have a vibration switch";
    toggle->Click();
    EXPECT_FALSE(VibrationSetting::On());
    // The fallback is 1, so only a stored 0 passes; a toggle that changed nothing but memory would
    // fail.
    EXPECT_EQ(prefs->GetInt(VibrationSetting::PREFS_VIBRATION, 1), 0);
    toggle->Click();
    EXPECT_TRUE(VibrationSetting::On());
}

// A newcomer drags too early mostly during the merge lesson: the hint must not sit under its
// darkening.
TEST_F(UIPickUpHintTest, TheHintIsDrawnAboveTheLessons) {
    // Replaces the state from SetUp with an earlier level, where the merge lesson is present. The
    // scene is loaded again, so lesson and hint are looked up anew instead of using the fixture's
    // pointers.
    prefs->DeleteAll();
    prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, 1);
    prefs->SetString(PartyManager::PREFS_PARTY, "0.thrower_1,");
    prefs->SetInt(PartyManager::PREFS_BUY_COUNT, 1);
    ASSERT_NO_FATAL_FAILURE(LoadMainScene());
    Run(0.5f);
    auto* lesson = world->FindObjectOfType<UITutorialCharacterMerge>();
    auto* shown = world->FindObjectOfType<UIPickUpHint>();
    ASSERT_TRUE(lesson && shown);
    const std::vector<engine::Canvas*> order = engine::Canvas::InDrawOrder(*world);
    // Gives a canvas's place in the draw order, where a later place is drawn on top. A canvas that
    // is not in the list gets the list's size, which the assertion on the lesson rules out.
    const auto at = [&](const engine::Canvas* c) {
        return std::find(order.begin(), order.end(), c) - order.begin();
    };
    const engine::Canvas* lessonCanvas = lesson->GetComponent<engine::Canvas>();
    ASSERT_LT(at(lessonCanvas), static_cast<long>(order.size()));
    EXPECT_GT(at(engine::RectTransform::Of(shown->gameObject()).canvas()), at(lessonCanvas));
}

}  // namespace
