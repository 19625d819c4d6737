// The props in content: tags on fighters, the levels of the main scene's list that carry them,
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

// Looks props up by component type in the loaded scene's level list, so no level index is written
// into the tests. FirstLevelWith reads that list, so LoadMainScene has to run first. The plate
// test loads twice: once to find which level holds the plate, then through OpenLevel, which stores
// that index and loads again so that the level is the one in play.
class PropsContentTest : public test_support::MainSceneFixture {
protected:
    // The store is wiped and filled before the load, so the scene starts from this level and this
    // money. Calling it after another LoadMainScene is fine, but pointers taken from the earlier
    // scene must not be kept across it.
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
            // Comparing the two booleans checks both directions: a tagged limb that is not the
            // hips fails, and so do hips without the tag.
            EXPECT_EQ(player, body->gameObject().name() == "Hips") << body->gameObject().name();
        }
        EXPECT_EQ(tagged, 1) << "the tag survives the prefab and its copy";
    }
}

// Index of the first level in the list that holds a component of type T, or -1.
template <typename T>
int FirstLevelWith() {
    const auto& levels = LevelManager::Default()->Levels;
    // A level without a template is skipped but still counted, so the result indexes Levels
    // directly and can be handed to OpenLevel.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].LevelTemplate && levels[i].LevelTemplate->GetComponentInChildren<T>(true))
            return static_cast<int>(i);
    return -1;
}

TEST_F(PropsContentTest, EveryPropAppearsInTheListAfterTheLessonsAndUnderASky) {
    LoadMainScene();
    const auto& levels = LevelManager::Default()->Levels;
    ASSERT_GE(levels.size(), 60u);
    // These are the earliest appearances, so a lower bound on them holds for every later level
    // with the same prop.
    const int firsts[] = {FirstLevelWith<BarrierMoveTransition>(),
                          FirstLevelWith<BarrierRotateTransition>(),
                          FirstLevelWith<BarrierSwingTransition>(),
                          FirstLevelWith<BarrierActivator>(), FirstLevelWith<TriggerScream>()};
    for (int index : firsts) {
        SCOPED_TRACE(index);
        EXPECT_GE(index, 2) << "after the two lessons";
        ASSERT_LT(index, static_cast<int>(levels.size()));
        EXPECT_TRUE(levels[index].SkyboxMaterial);
    }
    // The plate opens a wall across the pit: both stand in the same level.
    const int gate = FirstLevelWith<BarrierActivator>();
    // This must be an ASSERT, as -1 would index outside the list on the next line.
    ASSERT_GE(gate, 0);
    EXPECT_NE(levels[gate].LevelTemplate->GetComponentInChildren<TriggerScream>(true), nullptr);
    EXPECT_NE(levels[gate].LevelTemplate->GetComponentInChildren<BarrierMoveTransition>(true),
              nullptr);
}

TEST_F(PropsContentTest, TheGatedWallWaitsUntilAFighterStandsOnThePlate) {
    LoadMainScene();
    const int gate = FirstLevelWith<BarrierActivator>();
    ASSERT_GE(gate, 0);
    OpenLevel(gate, 100);
    auto* wall = Level().GetComponentInChildren<BarrierMoveTransition>();
    auto* plate = Level().GetComponentInChildren<BarrierActivator>();
    ASSERT_TRUE(wall && plate);
    // Tying the wall to this very plate lets the launch below be put down to it.
    ASSERT_EQ(wall->_activator.Get(), plate);
    EXPECT_FALSE(wall->Launched());
    // Without this second wait, a wall that merely starts late on its own would pass: it has now
    // stood for 1.5 + 1.0 s of play.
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
