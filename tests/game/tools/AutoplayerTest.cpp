// The scripted player on a fresh install: it does what the lessons show and still gets through
// the first two levels.
#include "game/tools/Autoplayer.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/core/LevelManager.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/CurrentBattle.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIState;
using test_support::kFrame;

class AutoplayerTest : public test_support::MainSceneFixture {};

TEST_F(AutoplayerTest, FollowsBothLessonsAndFinishesTheFirstTwoLevels) {
    for (const std::uint32_t seed : {1u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        prefs->DeleteAll();
        LoadMainScene(seed);
        Autoplayer player(*world);
        struct Battle {
            int level, fighters, purchases, merges;
        };
        std::vector<Battle> battles;
        UIState last = UIState::Start;
        const float end = world->time().unscaledTime + 180.0f;
        while (world->time().unscaledTime < end &&
               LevelManager::Default()->CurrentLevelCount() < 3) {
            player.BeforeFrame();
            world->Tick(kFrame);
            const UIState now = State();
            if (now == UIState::Process && last != UIState::Process)
                battles.push_back({LevelManager::Default()->CurrentLevelCount(),
                                   CurrentPlayerArea()->GetAliveCount(), player.purchases(),
                                   player.merges()});
            last = now;
        }
        ASSERT_EQ(LevelManager::Default()->CurrentLevelCount(), 3)
            << "purchases " << player.purchases() << " merges " << player.merges() << " battles "
            << battles.size();
        ASSERT_GE(battles.size(), 2u);
        // The buy lesson: one purchase, and the battle with the one fighter it bought.
        EXPECT_EQ(battles.front().level, 1);
        EXPECT_EQ(battles.front().purchases, 1);
        EXPECT_EQ(battles.front().fighters, 1);
        EXPECT_EQ(battles.front().merges, 0);
        // The merge lesson: the battle of level 2 starts only after a merge.
        const Battle& second = battles.back();
        EXPECT_EQ(second.level, 2);
        EXPECT_GE(second.merges, 1);
        EXPECT_GE(second.purchases, 2);
    }
}

}  // namespace
