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
        std::vector<engine::Rigidbody*> bodies;
        for (engine::GameObject* root : world->RootObjects()) root->GetComponentsInChildren(bodies);
        std::uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](const void* data, std::size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
        };
        for (engine::Rigidbody* body : bodies) {
            const glm::vec3 p = body->position();
            const glm::quat r = body->rotation();
            mix(&p, sizeof p);
            mix(&r, sizeof r);
        }
        const std::size_t events = analytics.Events().size();
        mix(&events, sizeof events);
        EXPECT_GT(bodies.size(), 10u);
        return hash;
    }
};

TEST_F(DeterminismTest, SameSeedSameBattle) {
    const std::uint64_t first = PlayAndHash(7);
    const std::uint64_t second = PlayAndHash(7);
    EXPECT_EQ(first, second);
}

}  // namespace
