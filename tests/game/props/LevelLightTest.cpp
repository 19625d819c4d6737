/*
 * Checks that an active level's light overrides the sun's intensity, colour and pitch, and that
 * destroying the level gives the sun its earlier values back.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Light.h"
#include "game/props/LevelLight.h"

namespace {

TEST(LevelLightTest, LightsTheSunWhilePlacedAndGivesItBackAfter) {
    engine::World world;
    auto* sun = world.CreateGameObject("Sun")->AddComponent<engine::Light>();
    sun->intensity = 1.0f;
    sun->transform().SetRotation(engine::Euler(50, 30, 0));
    const glm::quat before = sun->transform().rotation();

    engine::GameObject* level = world.CreateGameObject("Level");
    level->SetActive(false);
    auto* dusk = level->AddComponent<LevelLight>();
    dusk->color = {1.0f, 0.6f, 0.4f, 1.0f};
    dusk->intensity = 0.7f;
    dusk->elevation = 15.0f;
    // The level stayed inactive until here, so the light takes effect with all its fields already
    // set.
    level->SetActive(true);
    EXPECT_FLOAT_EQ(sun->intensity, 0.7f);
    EXPECT_FLOAT_EQ(sun->color.g, 0.6f);
    // Pitched 15 degrees down, forward has y = -sin(15°), about -0.259.
    EXPECT_NEAR(sun->transform().forward().y, -std::sin(glm::radians(15.0f)), 1e-4f);

    world.DestroyImmediate(level);
    EXPECT_FLOAT_EQ(sun->intensity, 1.0f);
    EXPECT_FLOAT_EQ(sun->color.g, 1.0f);
    // q and -q are the same rotation, hence the absolute value.
    EXPECT_NEAR(glm::abs(glm::dot(sun->transform().rotation(), before)), 1.0f, 1e-5f);
}

}  // namespace
