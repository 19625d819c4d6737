// The back key on the main scene: it closes what the player opened, pauses a battle, presses a
// result screen's button, and on the start screen asks before the game closes. Panels the
// player opens sit above the lessons and take the touches while open.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/PartyManager.h"
#include "game/phases/main/UIManager.h"
#include "game/sound/UISoundSettings.h"
#include "game/ui/UIBackKey.h"
#include "game/ui/UIBattleControls.h"
#include "game/ui/UITutorialCharacterBuy.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

class UIBackKeyTest : public test_support::MainSceneFixture {
protected:
    void Open(int completed) {
        prefs->DeleteAll();
        prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, completed);
        // With more than one completed level the player gets a fighter and one purchase. Below
        // that the store stays that of a newcomer, which the lesson test needs.
        if (completed > 1) {
            prefs->SetString(PartyManager::PREFS_PARTY, "0.thrower_1,");
            prefs->SetInt(PartyManager::PREFS_BUY_COUNT, 1);
        }
        ASSERT_NO_FATAL_FAILURE(LoadMainScene());
        Run(0.5f);
        back = UIBackKey::Default();
        settings = world->FindObjectOfType<UISoundSettings>();
        ASSERT_TRUE(back && settings);
    }
    void Tap(const std::string& path) {
        engine::GameObject* object = world->Find(path);
        ASSERT_NE(object, nullptr) << path;
        // Taps the screen at the object's centre instead of calling the object, so whatever lies
        // on top there receives the touch.
        test_support::HoldTap(*world, engine::RectTransform::ScreenRectOf(*object).center());
        Run(0.3f);
    }
    void Back() {
        // Press has to report that something took the key; the short run afterwards lets the
        // result show.
        ASSERT_TRUE(UIBackKey::Press());
        Run(0.3f);
    }

    UIBackKey* back = nullptr;
    UISoundSettings* settings = nullptr;
};

TEST_F(UIBackKeyTest, OnTheStartScreenItAsksBeforeQuittingAndOnlyYesQuits) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    Back();
    EXPECT_TRUE(back->Asking());
    // Asking is not quitting: the wish to quit may be set only by the yes button, so it is checked
    // after each other way out of the question.
    EXPECT_FALSE(UIBackKey::QuitWanted());
    Back();
    EXPECT_FALSE(back->Asking()) << "the back key again takes the question back";
    EXPECT_FALSE(UIBackKey::QuitWanted());
    Back();
    Tap("PanelCanvas/BackKey/QuitCard/Card/NoButton");
    EXPECT_FALSE(back->Asking());
    EXPECT_FALSE(UIBackKey::QuitWanted());
    EXPECT_EQ(State(), UIState::Start) << "the tap on the card does not start the battle";
    Back();
    Tap("PanelCanvas/BackKey/QuitCard/Card/YesButton");
    EXPECT_TRUE(UIBackKey::QuitWanted());
}

TEST_F(UIBackKeyTest, ItClosesTheSettingsFirst) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    settings->SetOpen(true);
    Back();
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_FALSE(back->Asking());
    // Closed by its own button, the settings no longer answer the key.
    settings->SetOpen(true);
    // Opened and closed without the key, the settings must leave nothing behind that would swallow
    // the next press, which therefore reaches the quit question.
    settings->SetOpen(false);
    Back();
    EXPECT_TRUE(back->Asking());
}

TEST_F(UIBackKeyTest, DuringABattleItPausesAndResumes) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    test_support::HoldTap(*world, {world->screenSize().x * 0.5f, world->screenSize().y * 0.92f});
    ASSERT_EQ(State(), UIState::Process);
    // The battle gets time to get under way before the key is pressed; the first press then pauses
    // and the second resumes.
    Run(2.0f);
    Back();
    EXPECT_TRUE(UIBattleControls::Default()->Paused());
    Back();
    EXPECT_FALSE(UIBattleControls::Default()->Paused());
    EXPECT_FALSE(back->Asking());
}

TEST_F(UIBackKeyTest, OnAResultScreenItDoesWhatThePanelsButtonDoes) {
    for (const UIState result : {UIState::Win, UIState::Fail}) {
        SCOPED_TRACE(result == UIState::Win ? "victory" : "defeat");
        // Loaded anew for each result, because a victory moves the level on and the second round
        // has to begin at 2 again.
        ASSERT_NO_FATAL_FAILURE(Open(2));
        // Passes through the battle state first, so the result screen is entered from a battle as
        // in play.
        UIManager::Default()->SetCurentState(UIState::Process);
        UIManager::Default()->SetCurentState(result);
        Run(1.5f);
        Back();
        Run(1.5f);
        EXPECT_EQ(State(), UIState::Start);
        EXPECT_FALSE(back->Asking());
        // The level tells the two buttons apart: after a victory it goes from 2 to 3, after a
        // defeat it stays at 2.
        EXPECT_EQ(LevelManager::Default()->CurrentLevelIndex, result == UIState::Win ? 3 : 2);
    }
}

TEST_F(UIBackKeyTest, TheSettingsSitAboveTheLessonAndTakeItsTouches) {
    // No completed level, so that the lesson about buying a fighter is in the scene.
    ASSERT_NO_FATAL_FAILURE(Open(0));
    auto* lesson = world->FindObjectOfType<UITutorialCharacterBuy>();
    ASSERT_NE(lesson, nullptr);
    settings->SetOpen(true);
    Run(0.3f);
    std::vector<engine::Canvas*> order = engine::Canvas::InDrawOrder(*world);
    const engine::Canvas* lessonCanvas = lesson->GetComponent<engine::Canvas>();
    const engine::Canvas* settingsCanvas =
        engine::RectTransform::Of(settings->gameObject()).canvas();
    const auto at = [&](const engine::Canvas* c) {
        // The position in the drawing order; a canvas drawn later has a higher index and lies on
        // top.
        return std::find(order.begin(), order.end(), c) - order.begin();
    };
    // find returns the end for a canvas that is not in the list, so this makes sure the lesson is
    // really being drawn before the two are compared.
    ASSERT_LT(at(lessonCanvas), static_cast<long>(order.size()));
    EXPECT_GT(at(settingsCanvas), at(lessonCanvas)) << "drawn above the lesson";
    // A tap where the lesson's add button is lands on the open settings: nothing is bought.
    const int money = MoneyService::Default()->GetMoney();
    Tap("Canvas/StartPanel/AddButton");
    EXPECT_EQ(MoneyService::Default()->GetMoney(), money);
    // Money and purchase count are both checked, so a purchase that cost nothing would be noticed
    // as well.
    EXPECT_EQ(PartyManager::Default()->GetCharacterBuyCount(), 0);
}

}  // namespace
