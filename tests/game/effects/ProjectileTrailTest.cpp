/*
 * Flies a rock through a few frames and checks which of its positions the trail passes to the line
 * renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "game/effects/ProjectileTrail.h"

namespace {

TEST(ProjectileTrailTest, FollowsTheFlightNewestFirstAndForgetsItWhenParked) {
    engine::World world;
    engine::GameObject* rock = world.CreateGameObject("Rock");
    auto* line = rock->AddComponent<engine::LineRenderer>();
    auto* trail = rock->AddComponent<ProjectileTrail>();
    trail->length = 4;
    for (int i = 1; i <= 6; ++i) {
        rock->transform().SetPosition({0.0f, 0.0f, i * 0.5f});
        world.Tick(1.0f / 60.0f);
    }
    // Six frames visit z = 0.5 to 3.0, and a length of 4 keeps 3.0, 2.5, 2.0 and 1.5.
    ASSERT_EQ(line->positions.size(), 4u);
    EXPECT_EQ(line->positions.front(), glm::vec3(0, 0, 3.0f));
    EXPECT_EQ(line->positions.back(), glm::vec3(0, 0, 1.5f));

    // Stopped (stuck in a target): the tail catches up, one point a frame.
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(line->positions.size(), 3u);

    rock->SetActive(false);
    // Moved while inactive, as a pooled object is; points kept from before would draw a line
    // across the field.
    rock->transform().SetPosition({9.0f, 0.0f, 0.0f});
    rock->SetActive(true);
    EXPECT_TRUE(line->positions.empty()) << "a reused projectile drew its last flight";
}

}  // namespace
