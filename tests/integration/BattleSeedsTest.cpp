// The first levels as a player meets them: bought through the add button, started with a tap on
// the bare screen, and fought to the end by the fighters alone, over many seeds.
//
// RAGMERGE_BATTLE_SEEDS=20 runs 20 seeds per level (the default keeps the sanitizer run short);
// the win rate and the mean battle length per level are printed either way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/RectTransform.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/controls/UIButton.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/LevelMaster.h"
#include "game/flow/PartyManager.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/UIStartPanel.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

using test_support::kFrame;
constexpr float kVerdictLimit = 90.0f;

int SeedCount() {
    const char* env = std::getenv("RAGMERGE_BATTLE_SEEDS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 3;
}

// What the player brings to a level. Money from hits and kills is not paid yet, so these are
// the parties the start money and a second purchase allow.
struct LevelCase {
    int level;  // one-based
    int money;
    int purchases;
};

struct Outcome {
    bool verdict = false;
    bool won = false;
    float seconds = 0.0f;  // from the release of the fighters to the verdict
};

class BattleSeedsTest : public test_support::MainSceneFixture {
protected:
    Outcome Play(const LevelCase& c, unsigned seed) {
        // A fresh store: the level, the money and nothing bought yet.
        world.reset();
        prefs->DeleteAll();
        prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, c.level - 1);
        prefs->SetInt(LevelManager::PREFS_KEY_LAST_INDEX, c.level - 1);
        prefs->SetInt(MoneyService::PREFS_KEY_MONEY, c.money);
        LoadMainScene(seed);
        Run(1.5f);
        EXPECT_EQ(LevelManager::Default()->CurrentLevelCount(), c.level);

        auto* panel = world->FindObjectOfType<UIStartPanel>();
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr)
            return {};
        for (int i = 0; i < c.purchases; ++i) {
            test_support::HoldTap(
                *world,
                engine::RectTransform::ScreenRectOf(panel->AddButton()->gameObject()).center());
            Run(0.3f);
        }
        EXPECT_EQ(PlayerArea().CharactersCount(), c.purchases);

        const std::size_t eventsBefore = analytics.Events().size();
        const glm::vec2 sky(world->screenSize().x * 0.5f, world->screenSize().y * 0.92f);
        test_support::HoldTap(*world, sky);
        EXPECT_EQ(State(), UIState::Process);
        auto started = [&] {
            for (std::size_t i = eventsBefore; i < analytics.Events().size(); ++i)
                if (analytics.Events()[i].event == "level_started")
                    return true;
            return false;
        };
        EXPECT_TRUE(RunUntil(started, 5.0f));
        const float start = world->time().time;
        Outcome out;
        out.verdict = RunUntil([&] { return State() == UIState::Win || State() == UIState::Fail; },
                               kVerdictLimit);
        out.won = State() == UIState::Win;
        out.seconds = world->time().time - start;
        return out;
    }

    bool RunUntil(const std::function<bool()>& done, float limitSeconds) {
        const float end = world->time().time + limitSeconds;
        while (!done() && world->time().time < end) world->Tick(kFrame);
        return done();
    }

    BattlefieldArea& PlayerArea() {
        engine::GameObject* root = LevelManager::Default()->CurrentLevelRoot();
        return *root->GetComponentInChildren<LevelMaster>()->PlayerBattlefield();
    }
};

TEST_F(BattleSeedsTest, TheFirstThreeLevelsEndWithAVerdictOnEverySeed) {
    // Level 1 with the one fighter the start money buys; level 3 with two cheap fighters.
    const LevelCase cases[] = {{1, 20, 1}, {2, 20, 1}, {3, 148, 2}};
    const int seeds = SeedCount();
    for (const LevelCase& c : cases) {
        int wins = 0;
        float total = 0.0f, longest = 0.0f;
        for (int s = 1; s <= seeds; ++s) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(s));
            const Outcome out = Play(c, static_cast<unsigned>(s));
            EXPECT_TRUE(out.verdict) << "no verdict after " << out.seconds << " s";
            wins += out.won;
            total += out.seconds;
            longest = std::max(longest, out.seconds);
        }
        std::printf("level %d (%d fighter%s): won %d of %d, mean battle %.1f s, longest %.1f s\n",
                    c.level, c.purchases, c.purchases == 1 ? "" : "s", wins, seeds, total / seeds,
                    longest);
        if (c.level == 1) {
            EXPECT_GE(wins * 4, seeds * 3) << "the first level must be won with the start money";
        }
    }
}

}  // namespace
