// The props in content: tags on fighters, the demonstration levels in the main scene's list,
// and an activator plate that starts its wall once a fighter stands on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkyMaterial.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/UIButton.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/props/BarrierActivator.h"
#include "game/props/BarrierMoveTransition.h"
#include "game/props/BarrierRotateTransition.h"
#include "game/props/BarrierSwingTransition.h"
#include "game/props/TriggerScream.h"
#include "game/ui/UIStartPanel.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"

namespace {

using namespace Orlath::BarrierTransitions;

class PropsContentTest : public test_support::MainSceneFixture {
protected:
    void OpenLevel(int index, int money) {
        prefs->DeleteAll();
        prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, index);
        prefs->SetInt(LevelManager::PREFS_KEY_LAST_INDEX, index);
        prefs->SetInt(MoneyService::PREFS_KEY_MONEY, money);
        LoadMainScene();
        Run(1.5f);
    }
    engine::GameObject& Level() { return *LevelManager::Default()->CurrentLevelRoot(); }
};

TEST_F(PropsContentTest, EveryFighterCarriesThePlayerTagOnItsHipsOnly) {
    LoadMainScene();
    for (const char* prefab :
         {"prefabs/fighters/thrower_1.json", "prefabs/fighters/spearman_2.json"}) {
        SCOPED_TRACE(prefab);
        engine::GameObject& shape = world->assets().LoadPrefab(prefab);
        engine::GameObject* copy = world->Instantiate(shape);
        std::vector<engine::Rigidbody*> bodies;
        copy->GetComponentsInChildren(bodies);
        ASSERT_FALSE(bodies.empty());
        int tagged = 0;
        for (engine::Rigidbody* body : bodies) {
            const bool player = body->gameObject().CompareTag(BarrierActivator::kPlayerTag);
            tagged += player;
            EXPECT_EQ(player, body->gameObject().name() == "Hips") << body->gameObject().name();
        }
        EXPECT_EQ(tagged, 1) << "the tag survives the prefab and its copy";
    }
}

TEST_F(PropsContentTest, TheDemonstrationLevelsFollowTheFirstFiveAndCarryTheirProps) {
    LoadMainScene();
    const auto& levels = LevelManager::Default()->Levels;
    ASSERT_EQ(levels.size(), 24u);
    struct Case {
        int index;
        bool move, rotate, swing, activator, pit, sky;
    };
    const Case cases[] = {
        {5, true, false, false, false, false, false},
        {6, false, true, false, false, false, false},
        {7, false, false, true, false, false, true},
        {8, true, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(levels[c.index].LevelTemplate);
        const engine::GameObject& level = *levels[c.index].LevelTemplate;
        EXPECT_EQ(level.GetComponentInChildren<BarrierMoveTransition>(true) != nullptr, c.move);
        EXPECT_EQ(level.GetComponentInChildren<BarrierRotateTransition>(true) != nullptr, c.rotate);
        EXPECT_EQ(level.GetComponentInChildren<BarrierSwingTransition>(true) != nullptr, c.swing);
        EXPECT_EQ(level.GetComponentInChildren<BarrierActivator>(true) != nullptr, c.activator);
        EXPECT_EQ(level.GetComponentInChildren<TriggerScream>(true) != nullptr, c.pit);
        // Each sets its sky; one has a sky of its own that no other level uses.
        ASSERT_TRUE(levels[c.index].SkyboxMaterial);
        int sharing = 0;
        for (const auto& other : levels)
            sharing += other.SkyboxMaterial.Get() == levels[c.index].SkyboxMaterial.Get();
        EXPECT_EQ(sharing == 1, c.sky);
    }
}

TEST_F(PropsContentTest, TheGatedWallWaitsUntilAFighterStandsOnThePlate) {
    OpenLevel(8, 100);
    auto* wall = Level().GetComponentInChildren<BarrierMoveTransition>();
    auto* plate = Level().GetComponentInChildren<BarrierActivator>();
    ASSERT_TRUE(wall && plate);
    ASSERT_EQ(wall->_activator.Get(), plate);
    EXPECT_FALSE(wall->Launched());
    Run(1.0f);
    EXPECT_FALSE(wall->Launched()) << "nobody on the plate yet";
    // The first purchase goes to the first cell, where the plate lies.
    auto* panel = world->FindObjectOfType<UIStartPanel>();
    test_support::HoldTap(
        *world, engine::RectTransform::ScreenRectOf(panel->AddButton()->gameObject()).center());
    Run(0.5f);
    EXPECT_TRUE(wall->Launched());
    EXPECT_FALSE(plate->IsActive());
}

}  // namespace
