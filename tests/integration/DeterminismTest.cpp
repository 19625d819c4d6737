// A headless battle with one seed plays out the same every time, and the same as it did when
// the golden hash below was taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Health.h"
#include "game/controls/UIButton.h"
#include "game/ui/UIStartPanel.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"
#include "support/PoseFingerprint.h"

namespace {

// The hash of the seeded battle of GoldenBattleMatchesTheCommittedHash. A change that is meant
// to alter the simulation (physics, fighters, level 1's content, the order of updates) renews
// it: run `build/dev/ragmerge_tests --gtest_filter='*GoldenBattle*'`, check that the change
// explains the difference, and paste the hash the failure prints here, in the same commit.
constexpr std::uint64_t kGoldenBattle = 0x89433f0fb5905abaull;

class DeterminismTest : public test_support::MainSceneFixture {
protected:
    // A fresh install on the seed: buys a fighter and starts the battle with a tap.
    void StartBattle(std::uint32_t seed) {
        prefs->DeleteAll();
        analytics.Clear();
        LoadMainScene(seed);
        Run(1.5f);
        auto* panel = world->FindObjectOfType<UIStartPanel>();
        test_support::HoldTap(
            *world, engine::RectTransform::ScreenRectOf(panel->AddButton()->gameObject()).center());
        Run(0.5f);
        test_support::HoldTap(*world,
                              {world->screenSize().x * 0.5f, world->screenSize().y * 0.92f});
    }

    // Every body's position and every health's state, in hierarchy order.
    void MixPositionsAndHealth(test_support::Fingerprint& print) {
        test_support::MixBodyPoses(*world, print, /*rotations=*/false);
        std::vector<Health*> healths;
        for (engine::GameObject* root : world->RootObjects())
            root->GetComponentsInChildren(healths, /*includeInactive=*/true);
        for (const Health* health : healths) {
            print.Mix(health->CurrentHealth());
            print.Mix(health->isAlive);
        }
        print.Mix(healths.size());
    }

    // Buys a fighter, starts the battle with a tap and hashes every body's pose after a while.
    std::uint64_t PlayAndHash(std::uint32_t seed) {
        StartBattle(seed);
        Run(8.0f);
        test_support::Fingerprint print;
        const std::size_t bodies = test_support::MixBodyPoses(*world, print);
        print.Mix(analytics.Events().size());
        EXPECT_GT(bodies, 10u);
        return print.value();
    }
};

TEST_F(DeterminismTest, SameSeedSameBattle) {
    const std::uint64_t first = PlayAndHash(7);
    const std::uint64_t second = PlayAndHash(7);
    EXPECT_EQ(first, second);
}

// Positions and health once a second through the first twelve seconds of level 1's battle:
// the fight, the defeat and the party set up again.
TEST_F(DeterminismTest, GoldenBattleMatchesTheCommittedHash) {
    StartBattle(7);
    test_support::Fingerprint print;
    for (int second = 0; second < 12; ++second) {
        Run(1.0f);
        MixPositionsAndHealth(print);
    }
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(print.value()));
    EXPECT_EQ(print.value(), kGoldenBattle)
        << "the seeded battle played differently; if the change is meant to alter the "
           "simulation, set kGoldenBattle to "
        << hex;
}

}  // namespace
