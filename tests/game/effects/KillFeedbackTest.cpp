/*
 * Shakes the object named VirtualCameras through KillFeedback and checks that it moves within
 * bounds, returns to its exact place, and stays still once the setting is off. An in-memory store
 * is the current one throughout.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "game/effects/KillFeedback.h"
#include "game/settings/ScreenShakeSetting.h"

namespace {

class KillFeedbackTest : public testing::Test {
protected:
    KillFeedbackTest() { engine::PlayerPrefs::SetCurrent(prefs.get()); }
    // Runs before prefs is destroyed, so the global pointer does not outlive the store.
    ~KillFeedbackTest() override { engine::PlayerPrefs::SetCurrent(nullptr); }

    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
};

TEST_F(KillFeedbackTest, AShakeMovesTheCamerasAndPutsThemBackExactly) {
    engine::World world;
    engine::GameObject* rig = world.CreateGameObject("VirtualCameras");
    rig->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto* feedback = world.CreateGameObject("Level")->AddComponent<KillFeedback>();

    feedback->Shake();
    float furthest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        world.Tick(1.0f / 60.0f);
        // Keeps the largest offset of ten frames, since a single frame may fall close to the rest
        // position.
        furthest =
            std::max(furthest, glm::length(rig->transform().localPosition() - glm::vec3(1, 2, 3)));
    }
    EXPECT_GT(furthest, 0.01f);
    EXPECT_LE(furthest, feedback->shakeAmplitude * 1.5f);
    for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60.0f);
    // Compared without tolerance: a leftover offset, however small, would add up over many shakes.
    EXPECT_EQ(rig->transform().localPosition(), glm::vec3(1, 2, 3));

    ScreenShakeSetting::SetOn(false);
    feedback->Shake();
    for (int i = 0; i < 10; ++i) {
        world.Tick(1.0f / 60.0f);
        EXPECT_EQ(rig->transform().localPosition(), glm::vec3(1, 2, 3))
            << "shaken while turned off";
    }
}

}  // namespace
