// The start and result screens at the window shapes a player may have: the field hint stays off
// the cells, the floating texts scale with the layout, and the fighters' bars stay under the
// panels that cover the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterHealthBar.h"
#include "game/core/LevelManager.h"
#include "game/controls/UIButton.h"
#include "game/flow/CurrentLevel.h"
#include "game/flow/PartyManager.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/UIBattleControls.h"
#include "game/ui/UIStartPanel.h"
#include "game/ui/UITapHint.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

// Open loads the whole scene anew, so a single test can call it for one window shape after
// another.
class LayoutAtAnySizeTest : public test_support::MainSceneFixture {
protected:
    void Open(glm::ivec2 size) {
        // Wiped first because the same prefs serve every call. The level, party and purchases must
        // be in place before the scene loads and reads them.
        prefs->DeleteAll();
        prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, 2);
        prefs->SetString(PartyManager::PREFS_PARTY, "0.thrower_2,1.archer_1,3.thrower_1,");
        prefs->SetInt(PartyManager::PREFS_BUY_COUNT, 4);
        ASSERT_NO_FATAL_FAILURE(LoadMainScene());
        // The window is resized only after loading, so the layout has to adapt to the new shape;
        // half a second gives it time to settle.
        world->SetScreenSize(size);
        Run(0.5f);
    }
};

TEST_F(LayoutAtAnySizeTest, TheTapHintLiesBetweenTheFrontRowAndTheAddButton) {
    for (const glm::ivec2 size :
         {glm::ivec2(540, 960), glm::ivec2(720, 1280), glm::ivec2(1080, 1920),
          glm::ivec2(1536, 2048), glm::ivec2(800, 600), glm::ivec2(1920, 1080)}) {
        // All shapes share one loop, so a failure has to carry the size it happened at.
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        ASSERT_NO_FATAL_FAILURE(Open(size));
        auto* hint = world->FindObjectOfType<UITapHint>();
        ASSERT_NE(hint, nullptr);
        // The hint appears only after the player has been idle; the extra half second leaves room
        // for it to come up.
        Run(hint->idleSeconds + 0.5f);
        ASSERT_TRUE(hint->IsShown());
        BattlefieldArea* area = CurrentPlayerArea();
        engine::Camera* cam = engine::Camera::main(*world);
        // Screen y grows upwards: the front row is the lowest.
        float front = 1e9f;
        // Takes the lowest projected cell centre. The starting value of 1e9 lies above any screen,
        // so the first cell replaces it.
        for (int i = 0; i < area->CellCount(); ++i)
            front = std::min(front, cam->WorldToScreenPoint(area->GetCell(i)->position).y);
        const engine::ScreenRect text =
            engine::RectTransform::ScreenRectOf(*world->Find("Canvas/StartPanel/TapHint/Label"));
        const engine::ScreenRect add = engine::RectTransform::ScreenRectOf(
            world->FindObjectOfType<UIStartPanel>()->AddButton()->gameObject());
        // The top rule is strict, as the whole label must end below the cells. Towards the button
        // only the label's middle counts: a label from 100 to 140 has its centre at 120 and passes
        // with the button's top at 115.
        const float centre = (text.min.y + text.max.y) * 0.5f;
        EXPECT_LT(text.max.y, front) << "below the front row's centres";
        EXPECT_GT(centre, add.max.y) << "above the add button";
    }
}

TEST_F(LayoutAtAnySizeTest, FloatingTextsScaleWithTheLayoutNotTheWindow) {
    for (const glm::ivec2 size :
         {glm::ivec2(540, 960), glm::ivec2(1920, 1080), glm::ivec2(800, 600)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        ASSERT_NO_FATAL_FAILURE(Open(size));
        engine::GameObject& text = world->assets().LoadPrefab("prefabs/effects/money_text.json");
        engine::GameObject* copy =
            world->Instantiate(text, static_cast<engine::Transform*>(nullptr));
        ASSERT_NE(copy, nullptr);
        // The prefab carries a canvas of its own, so its scale is worked out apart from the main
        // one. The two factors must agree, or the texts would grow or shrink against the rest of
        // the layout.
        const auto* own = copy->GetComponentInChildren<engine::Canvas>();
        const auto* layout = world->Find("Canvas")->GetComponent<engine::Canvas>();
        ASSERT_TRUE(own && layout);
        EXPECT_FLOAT_EQ(own->ScaleFactor(), layout->ScaleFactor());
        // Removed at once, so that no copy is left over when the next size loads the scene again.
        world->DestroyImmediate(copy);
    }
}

TEST_F(LayoutAtAnySizeTest, FightersBarsHideUnderTheResultScreensAndThePause) {
    ASSERT_NO_FATAL_FAILURE(Open({540, 960}));
    Character* fighter = CurrentPlayerArea()->GetCharacter(0);
    ASSERT_NE(fighter, nullptr);
    auto* bars = fighter->GetComponentInChildren<CharacterHealthBar>();
    ASSERT_TRUE(bars && bars->back);
    // Reads the flag anew at each call, so the same check can follow every change of state below.
    const auto shown = [&] { return bars->back->gameObject().activeSelf(); };
    EXPECT_TRUE(shown());
    // Starts the battle the way a player does, with a tap in the middle near the top, since screen
    // y grows upwards. The state check below confirms that the tap was taken.
    test_support::HoldTap(*world, {world->screenSize().x * 0.5f, world->screenSize().y * 0.92f});
    ASSERT_EQ(State(), UIState::Process);
    Run(2.0f);
    ASSERT_TRUE(UIBattleControls::Default()->InBattle());
    EXPECT_TRUE(shown());
    UIBattleControls::Default()->SetPaused(true);
    // Game time stands still while paused: frames, not seconds.
    for (int i = 0; i < 6; ++i) world->Tick(test_support::kFrame);
    EXPECT_FALSE(shown()) << "under the pause menu";
    UIBattleControls::Default()->SetPaused(false);
    Run(0.1f);
    EXPECT_TRUE(shown());
    // Each round returns to the start screen and sees the bars again, so hiding them under the
    // second result is a real change and not left over from the first.
    for (const UIState result : {UIState::Win, UIState::Fail}) {
        UIManager::Default()->SetCurentState(result);
        Run(0.1f);
        EXPECT_FALSE(shown()) << "under the result screen";
        UIManager::Default()->SetCurentState(UIState::Start);
        Run(0.1f);
        EXPECT_TRUE(shown());
    }
}

}  // namespace
