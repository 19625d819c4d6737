// The start screen's "TAP TO FIGHT" nudge on the main scene, driven through real touches.
#include "game/ui/UITapHint.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/UIButton.h"
#include "game/core/MoneyService.h"
#include "game/ui/UIStartPanel.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIState;

class UITapHintTest : public test_support::MainSceneFixture {
protected:
    void Open() {
        prefs->SetInt(MoneyService::PREFS_KEY_MONEY, 10);
        LoadMainScene();
        Run(0.2f);
        hint = world->FindObjectOfType<UITapHint>();
        panel = world->FindObjectOfType<UIStartPanel>();
        ASSERT_TRUE(hint != nullptr && panel != nullptr && hint->group);
    }
    void TapAdd() {
        test_support::HoldTap(
            *world, engine::RectTransform::ScreenRectOf(panel->AddButton()->gameObject()).center());
    }
    glm::vec2 Sky() { return {world->screenSize().x * 0.5f, world->screenSize().y * 0.92f}; }
    bool Visible() { return hint->IsShown() && hint->group->alpha > 0.0f; }

    UITapHint* hint = nullptr;
    UIStartPanel* panel = nullptr;
};

TEST_F(UITapHintTest, AppearsAfterAQuietSpellWithAFighterOnTheBoardAndGoesOnAnyTouch) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Run(hint->idleSeconds + 1.0f);
    EXPECT_FALSE(hint->IsShown()) << "nobody on the board to fight";

    TapAdd();
    Run(hint->idleSeconds - 0.5f);
    EXPECT_FALSE(hint->IsShown()) << "the wait counts from the last touch";
    Run(1.0f);
    EXPECT_TRUE(Visible());
    const float alpha = hint->group->alpha;
    Run(0.5f);
    EXPECT_FLOAT_EQ(hint->group->alpha, 1.0f);
    EXPECT_GE(alpha, 0.0f);
    EXPECT_NE(hint->transform().localScale().x, 1.0f) << "it pulses";

    // A finger down anywhere hides it at once, and the wait starts over after it.
    input().Press(Sky());
    world->Tick(test_support::kFrame);
    EXPECT_FALSE(hint->IsShown());
    EXPECT_FLOAT_EQ(hint->group->alpha, 0.0f);
    Run(0.6f);
    input().Release(Sky());
    Run(hint->idleSeconds - 0.5f);
    EXPECT_FALSE(hint->IsShown());
    Run(1.0f);
    EXPECT_TRUE(hint->IsShown());

    // A start control made non-interactable (a tutorial's lock) keeps it away.
    UIButton* start = panel->StartButton();
    start->SetInteractable(false);
    start->SetLock(true);
    world->Tick(test_support::kFrame);
    EXPECT_FALSE(hint->IsShown());
    Run(hint->idleSeconds + 1.0f);
    EXPECT_FALSE(hint->IsShown());
    start->SetLock(false);
    start->SetInteractable(true);
    Run(hint->idleSeconds + 0.5f);
    ASSERT_TRUE(hint->IsShown());

    // The tap that starts the battle ends it for good.
    test_support::HoldTap(*world, Sky());
    EXPECT_EQ(State(), UIState::Process);
    Run(hint->idleSeconds + 1.0f);
    EXPECT_FALSE(hint->IsShown());
}

}  // namespace
