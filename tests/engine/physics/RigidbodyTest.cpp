/*
 * Checks how a body answers to forces, torques, drag, kinematic moves, sleep, and changes to its
 * colliders or scale. Each test makes its bodies through the shared fixture, changes something,
 * steps the world and reads the result, since forces and kinematic moves act in the next step.
 * Gravity and angular drag are switched off where an exact velocity is compared.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace engine::testing {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        bool atPoint;
        float expectedDeltaV;  // for 4 units along z on a 2 kg body over one 0.02 s step
    };
    // Force and Acceleration are multiplied by the step time, Impulse and VelocityChange are not;
    // Force and Impulse are divided by the mass. So 4 units give 0.04, 0.08, 2 and 4 m/s, whether
    // pushed at the centre or beside it.
    const Case cases[] = {
        {ForceMode::Force, false, 4.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, false, 4.0f * 0.02f},
        {ForceMode::Impulse, false, 4.0f / 2.0f},
        {ForceMode::VelocityChange, false, 4.0f},
        {ForceMode::Force, true, 4.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, true, 4.0f * 0.02f},
        {ForceMode::Impulse, true, 4.0f / 2.0f},
        {ForceMode::VelocityChange, true, 4.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        // 10 is added for the cases with an off-centre push, to tell them apart in a failure.
        SCOPED_TRACE(static_cast<int>(c.mode) + (c.atPoint ? 10 : 0));
        Rigidbody* rb = DynamicBox("Body", {x += 5.0f, 10, 0});
        rb->SetMass(2.0f);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.0f);
        if (c.atPoint) {
            // The turn follows from offset cross force: (0.5, 0, 0) x (0, 0, 4) = (0, -2, 0).
            rb->AddForceAtPosition({0, 0, 4}, rb->worldCenterOfMass() + glm::vec3(0.5f, 0, 0),
                                   c.mode);
        } else {
            rb->AddForce({0, 0, 4}, c.mode);
        }
        Step();
        EXPECT_NEAR(rb->velocity().z, c.expectedDeltaV, 1e-4f);
        EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);
        if (c.atPoint) {
            EXPECT_LT(rb->angularVelocity().y, 0.0f) << "pushed +z on its +x side turns about -y";
        } else {
            EXPECT_EQ(rb->angularVelocity(), glm::vec3(0));
        }
        Step();
        EXPECT_NEAR(rb->velocity().z, c.expectedDeltaV, 1e-4f) << "forces last one step only";
        world.DestroyImmediate(&rb->gameObject());
    }
}

TEST_F(RigidbodyTest, TorqueModesAndDragSlowDown) {
    Rigidbody* rb = DynamicBox("Spinner", {0, 10, 0});
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.0f);
    rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb->angularVelocity().y, 3.0f, 1e-4f);
    // 50 rad/s² for 0.02 s adds 1 to the 3 already there; with angular drag the sum would fall
    // short.
    rb->AddTorque({0, 50, 0}, ForceMode::Acceleration);
    Step();
    EXPECT_NEAR(rb->angularVelocity().y, 4.0f, 1e-3f);

    rb->SetDrag(5.0f);
    rb->SetVelocity({10, 0, 0});
    Step();
    // The step divides the velocity by 1 + drag times step time: 10 / 1.1 is about 9.09.
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + 5.0f * 0.02f), 1e-3f);
}

TEST_F(RigidbodyTest, KinematicMovePositionTakesEffectInTheNextStepAndPushes) {
    Ground();
    Rigidbody* pusher = DynamicBox("Pusher", {-2, 0.5f, 0});
    pusher->SetIsKinematic(true);
    Rigidbody* crate = DynamicBox("Crate", {0, 0.5f, 0});
    Step(10);
    pusher->MovePosition({-1.9f, 0.5f, 0});
    EXPECT_FLOAT_EQ(pusher->position().x, -2.0f) << "not before the step";
    Step();
    EXPECT_NEAR(pusher->position().x, -1.9f, 1e-5f);
    EXPECT_NEAR(pusher->transform().position().x, -1.9f, 1e-5f);
    Step(10);
    EXPECT_NEAR(pusher->position().x, -1.9f, 1e-5f) << "gravity and contacts leave it alone";

    // 2 m/s into the crate for a second.
    for (int i = 0; i < 50; ++i) {
        // `position()` changes only with a step, so each move must be followed by one; 50 moves of
        // 0.04 take the pusher from -1.9 to 0.1.
        pusher->MovePosition(pusher->position() + glm::vec3(0.04f, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher->position().x, 0.1f, 1e-3f);
    // The pusher's front face ends at 0.6, which puts the centre of a unit crate ahead of it near
    // 1.1 or beyond.
    EXPECT_GT(crate->position().x, 0.9f) << "shoved ahead of the pusher";
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);

    pusher->MoveRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Step();
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(pusher->rotation(),
                                  glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)))),
                1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, SwitchingToKinematicFreezesAndBackFalls) {
    Rigidbody* rb = DynamicBox("Arrow", {0, 10, 0}, glm::vec3(0.1f));
    Step(10);
    rb->SetIsKinematic(true);
    const float y = rb->position().y;
    Step(20);
    EXPECT_FLOAT_EQ(rb->position().y, y);
    rb->SetIsKinematic(false);
    Step(20);
    // Even from rest, 0.4 s of falling covers about 0.78 m, more than the 0.5 asked for.
    EXPECT_LT(rb->position().y, y - 0.5f);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, CollidersOnTheBodyAndBelowItMakeOneCompound) {
    Ground();
    GameObject* go = world.CreateGameObject("Bench");
    go->transform().SetPosition({0, 2, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    auto* left = go->AddComponent<BoxCollider>();
    GameObject* other = world.CreateGameObject("RightLeg", &go->transform());
    other->transform().SetLocalPosition({2, 0, 0});
    auto* right = other->AddComponent<BoxCollider>();
    Step();
    EXPECT_EQ(rb->colliders().size(), 2u);
    EXPECT_EQ(left->attachedRigidbody(), rb);
    EXPECT_EQ(right->attachedRigidbody(), rb);
    // Boxes at x 0 and 2 have their shared centre at x 1, away from the object's own origin.
    EXPECT_NEAR(glm::distance(rb->worldCenterOfMass(), go->transform().TransformPoint({1, 0, 0})),
                0.0f, 1e-4f)
        << "centre of the two equal boxes";
    Step(100);
    EXPECT_NEAR(go->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(other->transform().position().y, 0.5f, 0.02f) << "lands level, no tilt";
    EXPECT_NEAR(other->transform().position().x, 2.0f, 0.02f);

    // A child collider's own body takes it out of the compound.
    auto* legBody = other->AddComponent<Rigidbody>();
    Step();
    EXPECT_EQ(rb->colliders().size(), 1u);
    EXPECT_EQ(right->attachedRigidbody(), legBody);
    // Removing the leg's body gives its collider back to the body above.
    world.DestroyImmediate(legBody);
    Step();
    EXPECT_EQ(right->attachedRigidbody(), rb);
}

TEST_F(RigidbodyTest, SleepsWhenStillAndWakesOnAnyPush) {
    Ground();
    Rigidbody* rb = DynamicBox("Box", {0, 0.5f, 0});
    Step(200);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    // Awake at once, before a step has run.
    EXPECT_FALSE(rb->IsSleeping());
    Step(5);
    // 0.1 s at 1 m/s is 0.1 m; the lower bound leaves room for friction.
    EXPECT_GT(rb->position().z, 0.05f);
}

TEST_F(RigidbodyTest, ShapesFollowTheObjectScale) {
    Ground();
    Rigidbody* rb = DynamicBox("Box", {0, 3, 0});
    rb->transform().SetLocalScale(glm::vec3(2.0f));
    Step(100);
    EXPECT_NEAR(rb->position().y, 1.0f, 0.02f);
    // The underside is now at 0.5, in the air, so the resting body has to take on the new shape
    // and start to fall.
    rb->transform().SetLocalScale(glm::vec3(1.0f));
    Step(100);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.02f) << "shrunk in place, then fell";
}

}  // namespace
}  // namespace engine::testing
