// A headless battle with one seed plays out the same every time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIButton.h"
#include "game/ui/UIStartPanel.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"
#include "support/PoseFingerprint.h"

namespace {

class DeterminismTest : public test_support::MainSceneFixture {
protected:
    // Buys a fighter, starts the battle with a tap and hashes every body's pose after a while.
    std::uint64_t PlayAndHash(std::uint32_t seed) {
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

}  // namespace
