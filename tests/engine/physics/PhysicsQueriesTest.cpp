/*
 * Checks raycasts, sphere casts and overlap queries against one fixed row of colliders. The
 * fixture's constructor builds the scene and the tests only query it: none of them ticks the
 * world, so the objects stay where they were put and the distances can be worked out by hand. The
 * main test runs a table of cases through one loop; the others look at which object a hit names,
 * at queries with several results, and at arguments that must find nothing.
 */
#include "engine/physics/Physics.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestSupport.h"

namespace engine::testing {
namespace {

// Along +z from the origin at y 0.5: a trigger at z 3, a box at z 5 (Default), a body at z 8
// (Fighters, with a child collider), a box scaled 2× at z 12 (Props), and the ground below.
class PhysicsQueries : public PhysicsFixture {
protected:
    // Runs after PhysicsFixture has made `world`, and again for each test. A unit box reaches 0.5
    // either side of its centre, so the wall at z 5 is met at 4.5; the ground's top lies at y 0,
    // under the rays at y 0.5.
    PhysicsQueries() {
        Ground();
        trigger = StaticBox("Trigger", {0, 0.5f, 3}, glm::vec3(1))->GetComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        wall = StaticBox("Wall", {0, 0.5f, 5}, glm::vec3(1))->GetComponent<BoxCollider>();
        fighter = DynamicBox("Fighter", {0, 0.5f, 8}, glm::vec3(1), "Fighters");
        fighter->SetUseGravity(false);
        // The arm sits 2 above the fighter's centre, so its sphere covers y 2 to 3 at z 8. Rays at
        // y 0.5 pass below it, and a ray at y 2.5 passes over the fighter's box, which ends at y
        // 1.
        GameObject* arm = world.CreateGameObject("Arm", &fighter->transform());
        arm->transform().SetLocalPosition({0, 2, 0});
        armCollider = arm->AddComponent<SphereCollider>();
        armCollider->SetRadius(0.5f);
        GameObject* big = StaticBox("Big", {0, 0.5f, 12}, glm::vec3(1), "Props");
        // A unit box at twice the scale is 2 across, so its near face is at z 12 - 1 = 11.
        big->transform().SetLocalScale(glm::vec3(2));
        bigCollider = big->GetComponent<BoxCollider>();
        selectable = StaticBox("Selectable", {0, 0.5f, -4}, glm::vec3(1), "Selectable")
                         ->GetComponent<BoxCollider>();
    }

    // The shift needs a layer from 0 to 31; layer 8 gives 256.
    std::uint32_t Bit(const char* layer) { return 1u << Layer(layer); }

    BoxCollider* trigger;
    BoxCollider* wall;
    Rigidbody* fighter;
    SphereCollider* armCollider;
    BoxCollider* bigCollider;
    BoxCollider* selectable;
};

// One row of the table. `radius` is read only when `sphere` is true and `distance` only when
// `expected` is not null, so the other rows hold 0 there.
struct QueryCase {
    const char* name;
    bool sphere;
    glm::vec3 origin;
    glm::vec3 direction;
    float radius;
    float maxDistance;
    std::uint32_t mask;  // 0: all layers
    QueryTriggerInteraction triggers;
    const char* expected;  // collider object name, or nullptr for no hit
    float distance;
};

TEST_F(PhysicsQueries, CastsFindTheFirstHitByDistanceWithinMaskAndTriggerChoice) {
    const auto Ignore = QueryTriggerInteraction::Ignore;
    const auto Collide = QueryTriggerInteraction::Collide;
    const auto Global = QueryTriggerInteraction::UseGlobal;
    const glm::vec3 start{0, 0.5f, 0};
    const glm::vec3 ahead{0, 0, 1};
    const std::uint32_t notDefault = ~Bit("Default");
    // A sphere's distance is how far its centre travels: from z 0 with radius 0.25 it meets the
    // wall at 4.5 - 0.25 = 4.25. Started at z 4.4 it reaches to 4.65, already past the wall's
    // face, so the wall is skipped and the fighter is met after 7.5 - 0.25 - 4.4 = 2.85.
    const QueryCase cases[] = {
        {"ray ignoring triggers hits the wall", false, start, ahead, 0, 100, 0, Ignore, "Wall",
         4.5f},
        {"ray hitting triggers stops at the trigger", false, start, ahead, 0, 100, 0, Collide,
         "Trigger", 2.5f},
        {"global setting hits triggers", false, start, ahead, 0, 100, 0, Global, "Trigger", 2.5f},
        {"masked-out wall lets the ray reach the body", false, start, ahead, 0, 100, notDefault,
         Ignore, "Fighter", 7.5f},
        {"scale applies to the shape", false, start, ahead, 0, 100, Bit("Props"), Ignore, "Big",
         11.0f},
        {"too short", false, start, ahead, 0, 4.0f, 0, Ignore, nullptr, 0},
        {"ray starting inside the wall skips it",
         false,
         {0, 0.5f, 5},
         ahead,
         0,
         100,
         0,
         Ignore,
         "Fighter",
         2.5f},
        {"ray down finds the ground only in its layer",
         false,
         {3, 5, 3},
         {0, -1, 0},
         0,
         100,
         Bit("Ground"),
         Collide,
         "Ground",
         5.0f},
        {"layer that collides with nothing is still queryable",
         false,
         start,
         {0, 0, -1},
         0,
         100,
         0,
         Ignore,
         "Selectable",
         3.5f},
        {"default mask skips nothing of these",
         false,
         start,
         {0, 0, -1},
         0,
         100,
         Physics::kDefaultRaycastLayers,
         Ignore,
         "Selectable",
         3.5f},
        {"zero direction finds nothing", false, start, glm::vec3(0), 0, 100, 0, Collide, nullptr,
         0},
        {"sphere stops one radius before the face", true, start, ahead, 0.25f, 100, 0, Ignore,
         "Wall", 4.25f},
        {"sphere overlapping the wall at the start skips it",
         true,
         {0, 0.5f, 4.4f},
         ahead,
         0.25f,
         100,
         0,
         Ignore,
         "Fighter",
         2.85f},
        {"sphere centred inside the wall skips it",
         true,
         {0, 0.5f, 5},
         ahead,
         0.25f,
         100,
         0,
         Ignore,
         "Fighter",
         2.25f},
        {"sphere reaches a trigger when asked", true, start, ahead, 0.25f, 100, 0, Collide,
         "Trigger", 2.25f},
        {"sphere masked out", true, start, ahead, 0.25f, 100, Bit("Ground"), Ignore, nullptr, 0},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // 0 in the table stands for all layers; passed on as it is, it would be an empty mask.
        const LayerMask mask = c.mask == 0 ? Physics::kAllLayers : c.mask;
        bool found = c.sphere ? Physics::SphereCast(world, c.origin, c.radius, c.direction, hit,
                                                    c.maxDistance, mask, c.triggers)
                              : Physics::Raycast(world, c.origin, c.direction, hit, c.maxDistance,
                                                 mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found)
            continue;
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        EXPECT_TRUE(Finite(hit.point));
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-3f);
        EXPECT_LT(glm::dot(hit.normal, c.direction), 0.0f);
    }
}

TEST_F(PhysicsQueries, HitNamesTheBodyAndTheCompoundChildThatWasHit) {
    RaycastHit hit;
    // Seen from the far end, the mask keeps the big box out of the way, and the fighter's face on
    // that side is at z 8 + 0.5 = 8.5.
    ASSERT_TRUE(Physics::Raycast(world, {0, 0.5f, 20}, {0, 0, -1}, hit, 100, Bit("Fighters"),
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.rigidbody, fighter);
    EXPECT_EQ(hit.collider, fighter->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform, &fighter->transform());
    EXPECT_NEAR(hit.point.z, 8.5f, 0.01f);

    ASSERT_TRUE(Physics::Raycast(world, {0, 2.5f, 20}, {0, 0, -1}, hit, 100, Bit("Fighters")));
    EXPECT_EQ(hit.collider, armCollider);
    EXPECT_EQ(hit.rigidbody, fighter);
    EXPECT_NEAR(hit.distance, 11.5f, 0.01f);

    // The wall has no body, so `transform` is that of the collider's own object.
    ASSERT_TRUE(Physics::Raycast(world, {0, 0.5f, 0}, {0, 0, 1}, hit, 100, Bit("Default"),
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &wall->transform());
}

TEST_F(PhysicsQueries, RaycastAllSortsHitsAndOverlapSphereListsWhatItTouches) {
    std::vector<RaycastHit> hits;
    // The near faces come at 2.5, 4.5, 7.5 and 11. The ray runs level above the ground, so the
    // ground is not among the hits.
    ASSERT_EQ(Physics::RaycastAll(world, {0, 0.5f, 0}, {0, 0, 1}, hits, 100, Physics::kAllLayers,
                                  QueryTriggerInteraction::Collide),
              4);
    EXPECT_EQ(hits[0].collider, trigger);
    EXPECT_EQ(hits[1].collider, wall);
    EXPECT_EQ(hits[2].rigidbody, fighter);
    EXPECT_EQ(hits[3].collider, bigCollider);
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);

    std::vector<Collider*> touching;
    // The nearest points of the wall and the trigger are both 0.5 down and 0.5 along from the
    // centre, about 0.71 away and so within 1.2; the ground is 1.5 below and out of reach.
    Physics::OverlapSphere(world, {0, 1.5f, 4}, 1.2f, touching, Physics::kAllLayers,
                           QueryTriggerInteraction::Ignore);
    EXPECT_EQ(touching, std::vector<Collider*>{wall});
    Physics::OverlapSphere(world, {0, 1.5f, 4}, 1.2f, touching, Physics::kAllLayers,
                           QueryTriggerInteraction::Collide);
    // Two, not three: the wall found by the first call is not kept in the list.
    EXPECT_EQ(touching.size(), 2u);
}

TEST_F(PhysicsQueries, BadArgumentsFindNothing) {
    RaycastHit hit;
    const float nan = std::nanf("");
    EXPECT_FALSE(Physics::Raycast(world, {0, 0.5f, 0}, {0, 0, 1}, hit, -1.0f));
    EXPECT_FALSE(Physics::Raycast(world, {0, 0.5f, 0}, {0, 0, 1}, hit, nan));
    EXPECT_FALSE(Physics::Raycast(world, {0, 0.5f, 0}, {nan, 0, 1}, hit));
    EXPECT_FALSE(Physics::SphereCast(world, {0, 0.5f, 0}, nan, {0, 0, 1}, hit));
    std::vector<Collider*> out;
    // The centre lies on the ground's top face, so a usable radius would find something.
    EXPECT_EQ(Physics::OverlapSphere(world, {0, 0, 0}, -1.0f, out), 0);
}

}  // namespace
}  // namespace engine::testing
