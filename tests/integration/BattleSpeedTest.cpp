// A seeded battle played at x1 and at x2: what the speed changes (the real time it takes) and
// what it leaves alone.
//
// RAGMERGE_BATTLE_SEEDS=20 runs 20 seeds (the default keeps the sanitizer run short); the
// figures are printed either way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/UIButton.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/phases/main/UIManager.h"
#include "game/settings/BattleSpeedSettings.h"
#include "game/ui/UIStartPanel.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"
#include "support/PoseFingerprint.h"

namespace {

using Orlath::UI::Main::UIState;
using test_support::kFrame;

int SeedCount() {
    const char* env = std::getenv("RAGMERGE_BATTLE_SEEDS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 3;
}

struct Battle {
    bool verdict = false;
    bool won = false;
    double gameSeconds = 0.0;  // from the release of the fighters to the verdict
    double realSeconds = 0.0;
    std::uint64_t poses = 0;
};

class BattleSpeedTest : public test_support::MainSceneFixture {
protected:
    void TearDown() override {
        BattleSpeedSettings::SetSessionSpeed(std::nullopt);
        MainSceneFixture::TearDown();
    }

    // Level 3 with two fighters, the player's start money: the frames before the battle are the
    // same whatever the speed, which only the battle runs at.
    Battle Play(std::uint32_t seed, int speed, float realDelta, bool slowMotion = true) {
        world.reset();
        prefs->DeleteAll();
        prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, 2);
        prefs->SetInt(LevelManager::PREFS_KEY_LAST_INDEX, 2);
        prefs->SetInt(MoneyService::PREFS_KEY_MONEY, 148);
        BattleSpeedSettings::SetSessionSpeed(speed);
        analytics.Clear();
        LoadMainScene(seed);
        GameData::Default()->enableSlowmo = slowMotion;
        Run(1.5f);
        auto* panel = world->FindObjectOfType<UIStartPanel>();
        for (int i = 0; i < 2; ++i) {
            test_support::HoldTap(
                *world,
                engine::RectTransform::ScreenRectOf(panel->AddButton()->gameObject()).center());
            Run(0.3f);
        }
        // The tap that starts the battle, held like a person's; its release switches the phase
        // at once, so the frame after it is the battle's first.
        const glm::vec2 sky(world->screenSize().x * 0.5f, world->screenSize().y * 0.92f);
        input().Press(sky);
        for (int i = 0; i < 7; ++i) world->Tick(kFrame);
        input().Release(sky);
        EXPECT_EQ(State(), UIState::Process);
        auto started = [this] {
            for (const auto& e : analytics.Events())
                if (e.event == "level_started")
                    return true;
            return false;
        };
        // The camera's move to the battle is part of the battle phase: it runs at the speed too.
        while (!started() && world->time().frameCount < 100000) world->Tick(realDelta);
        Battle b;
        const double game0 = world->time().timeExact;
        const double real0 = world->time().unscaledTimeExact;
        auto over = [this] { return State() == UIState::Win || State() == UIState::Fail; };
        while (!over() && world->time().timeExact - game0 < 120.0) world->Tick(realDelta);
        b.verdict = over();
        b.won = State() == UIState::Win;
        b.gameSeconds = world->time().timeExact - game0;
        b.realSeconds = world->time().unscaledTimeExact - real0;
        test_support::Fingerprint print;
        test_support::MixBodyPoses(*world, print, false);
        b.poses = print.value();
        return b;
    }
};

TEST_F(BattleSpeedTest, DoubleSpeedHalvesTheRealTimeOfABattleOutsideSlowMotion) {
    const int seeds = SeedCount();
    int sameVerdict = 0, samePoses = 0;
    double real1 = 0.0, real2 = 0.0, game1 = 0.0, game2 = 0.0;
    for (int s = 1; s <= seeds; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        const Battle normal = Play(static_cast<std::uint32_t>(s), 1, kFrame);
        const Battle fast = Play(static_cast<std::uint32_t>(s), 2, kFrame);
        ASSERT_TRUE(normal.verdict && fast.verdict);
        sameVerdict += normal.won == fast.won;
        samePoses += normal.poses == fast.poses;
        real1 += normal.realSeconds;
        real2 += fast.realSeconds;
        game1 += normal.gameSeconds;
        game2 += fast.gameSeconds;

        // Without slow motion (whose wait is a real second) every real second is two of the
        // battle's.
        const Battle plain = Play(static_cast<std::uint32_t>(s), 2, kFrame, false);
        ASSERT_TRUE(plain.verdict);
        EXPECT_NEAR(plain.realSeconds, plain.gameSeconds * 0.5, 1e-3);
    }
    std::printf(
        "x1: battle %.2f s of game time in %.2f s real; x2: %.2f s of game time in %.2f s "
        "real (%.0f %%); same verdict %d of %d, same final poses %d of %d\n",
        game1 / seeds, real1 / seeds, game2 / seeds, real2 / seeds, 100.0 * real2 / real1,
        sameVerdict, seeds, samePoses, seeds);
    EXPECT_LT(real2, real1 * 0.75);
}

TEST_F(BattleSpeedTest, TheSameGameFramesAtDoubleSpeedPlayTheSameBattle) {
    // Half the real delta at x2 is the x1 run's frames of game time, each with the same fixed
    // steps: the battle must come out identical, pose for pose. (Slow motion is off: its wait
    // is in real seconds, which x2 does not speed up.)
    for (std::uint32_t seed : {4u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Battle normal = Play(seed, 1, kFrame, false);
        const Battle fast = Play(seed, 2, kFrame * 0.5f, false);
        ASSERT_TRUE(normal.verdict);
        EXPECT_EQ(fast.won, normal.won);
        EXPECT_EQ(fast.gameSeconds, normal.gameSeconds);
        EXPECT_EQ(fast.poses, normal.poses);
        EXPECT_NEAR(fast.realSeconds, normal.realSeconds * 0.5, 1e-3);
    }
}

}  // namespace
