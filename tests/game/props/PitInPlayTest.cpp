// The pit of the level that has one, in the real main scene: a fighter thrown into it is heard
// falling. (In ordinary battles the fighters seldom reach it, which is why long runs may play the
// sound rarely; the sound itself is wired.)
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/PoolManager.h"
#include "game/props/TriggerScream.h"
#include "game/soundbank/SoundHolder.h"
#include "support/MainSceneFixture.h"

namespace {

class PitInPlayTest : public test_support::MainSceneFixture {};

TEST_F(PitInPlayTest, AFighterDroppedIntoThePitIsHeardFalling) {
    // The first level of the list with a pit.
    ASSERT_NO_FATAL_FAILURE(LoadMainScene());
    int withPit = -1;
    const auto& levels = LevelManager::Default()->Levels;
    for (std::size_t i = 0; i < levels.size() && withPit < 0; ++i)
        if (levels[i].LevelTemplate &&
            levels[i].LevelTemplate->GetComponentInChildren<TriggerScream>(true) != nullptr)
            withPit = static_cast<int>(i);
    ASSERT_GE(withPit, 0) << "no level has a pit";
    prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, withPit);
    ASSERT_NO_FATAL_FAILURE(LoadMainScene());
    Run(0.5f);
    engine::GameObject* level = LevelManager::Default()->CurrentLevelRoot();
    ASSERT_NE(level, nullptr);
    auto* pit = level->GetComponentInChildren<TriggerScream>();
    ASSERT_NE(pit, nullptr) << level->name() << " has no pit";
    const glm::vec3 above = pit->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f);
    auto* fighter = dynamic_cast<Character*>(PoolManager::Default()->Pop(
        GameData::Default()->startCharacter.Get(), above, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true));
    ASSERT_NE(fighter, nullptr);
    Run(3.0f);
    EXPECT_EQ(pit->Screams(), 1);
    const auto& counts = SoundHolder::Default()->startedCounts();
    const auto it = counts.find("CharacterFall");
    EXPECT_TRUE(it != counts.end() && it->second == 1);
}

}  // namespace
