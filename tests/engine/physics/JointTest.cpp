/*
 * Runs joints in a stepped physics world and checks the resulting poses, not the solver's inner
 * state. A test hangs a dynamic body on a kinematic anchor or on another dynamic body, steps the
 * world, and compares positions or the turn measured by TurnAbout. Tolerances are loose because
 * the solver meets a constraint only approximately. Joints are also added, changed and destroyed
 * while the simulation is running.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace engine::testing {
namespace {

class JointTest : public PhysicsFixture {
protected:
    // Kinematic, so neither gravity nor the pull of a joint moves it and the other body's motion
    // can be measured against it.
    Rigidbody* Anchor(glm::vec3 position) {
        Rigidbody* rb = DynamicBox("Anchor", position, glm::vec3(0.2f));
        rb->SetIsKinematic(true);
        return rb;
    }
    // Degrees that `body` is turned relative to `base` about `axis` (world), by glm's sign.
    static float TurnAbout(const Rigidbody& base, const Rigidbody& body, glm::vec3 axis) {
        // Takes the twist part of the relative rotation. For a 90 degree turn the vector part
        // along the axis and w are both 0.7071, atan2 gives 45 degrees, and doubling gives 90. The
        // axis must have unit length.
        glm::quat rel = glm::inverse(base.rotation()) * body.rotation();
        glm::vec3 a = glm::inverse(base.rotation()) * axis;
        return glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(rel.x, rel.y, rel.z), a), rel.w));
    }
};

TEST_F(JointTest, FixedJointHoldsOverlappingBodiesTogetherWithoutContacts) {
    Ground();
    Rigidbody* a = DynamicBox("A", {0, 3, 0});
    Rigidbody* b = DynamicBox("B", {0.5f, 3, 0});
    auto* joint = b->gameObject().AddComponent<FixedJoint>();
    joint->SetConnectedBody(a);
    auto* log = a->gameObject().AddComponent<ContactRecorder>();
    Step(150);
    EXPECT_TRUE(joint->IsBuilt());
    EXPECT_NEAR(glm::distance(a->position(), b->position()), 0.5f, 0.02f);
    EXPECT_NEAR(a->position().y, 0.5f, 0.05f);
    // The bodies overlap from the start, so contacts between them would push them apart against
    // the joint. The joint has to switch those contacts off.
    EXPECT_EQ(log->CollisionsWith(b->GetComponent<BoxCollider>()), 0);
    EXPECT_EQ(log->collisions.size(), 1u) << "the ground";
    EXPECT_TRUE(Finite(a->position()) && Finite(b->velocity()));
}

TEST_F(JointTest, JointAddedAtRunTimeCarriesTheBodyAndGoesWithItsComponent) {
    Rigidbody* anchor = Anchor({0, 5, 0});
    Rigidbody* arrow = DynamicBox("Arrow", {0, 4, 0}, glm::vec3(0.1f, 0.1f, 0.6f));
    // Lets the arrow fall for a moment first, so the joint must catch it in its current pose,
    // slightly below y = 4.
    Step(2);
    auto* joint = arrow->gameObject().AddComponent<FixedJoint>();
    joint->SetConnectedBody(anchor);
    // 50 moves of 0.02 carry the anchor 1.0 along x, and the arrow has to follow.
    for (int i = 0; i < 50; ++i) {
        anchor->MovePosition(anchor->position() + glm::vec3(0.02f, 0, 0));
        Step();
    }
    EXPECT_NEAR(arrow->position().x, 1.0f, 0.03f);
    EXPECT_NEAR(arrow->position().y, 3.92f, 0.1f) << "hangs where it was caught";

    world.DestroyImmediate(joint);
    Step(25);
    EXPECT_LT(arrow->position().y, 3.0f) << "falls once the joint is gone";

    // Losing the connected body leaves the joint tied to the world.
    auto* again = arrow->gameObject().AddComponent<FixedJoint>();
    again->SetConnectedBody(anchor);
    Step();
    EXPECT_TRUE(again->IsBuilt());
    world.DestroyImmediate(&anchor->gameObject());
    Step();
    EXPECT_TRUE(again->IsBuilt());
    // Taken after the anchor is gone: from here on the arrow must hang still in the world.
    const glm::vec3 held = arrow->position();
    Step(25);
    EXPECT_NEAR(glm::distance(arrow->position(), held), 0.0f, 0.03f);
}

TEST_F(JointTest, HingeAngleFollowsGlmSignAndRespectsLimits) {
    Rigidbody* anchor = Anchor({0, 5, 0});
    Rigidbody* arm = DynamicBox("Arm", {1, 5, 0}, glm::vec3(0.2f));
    auto* hinge = arm->gameObject().AddComponent<HingeJoint>();
    hinge->SetAxis({0, 0, 1});
    // Given relative to the arm, which sits at x = 1, so the pivot falls on the anchor's centre
    // and the arm swings on a circle of radius 1.
    hinge->SetAnchor({-1, 0, 0});
    hinge->SetConnectedBody(anchor);
    Step(10);
    // Swinging down from +x turns the arm negatively about +z.
    const float turned = TurnAbout(*anchor, *arm, {0, 0, 1});
    EXPECT_LT(turned, -5.0f);
    EXPECT_NEAR(hinge->angle(), turned, 1.0f);
    EXPECT_NEAR(glm::distance(arm->position(), anchor->position()), 1.0f, 0.02f);

    // The hinge is already built and swinging, so the limits must take effect on a live joint.
    hinge->SetLimits({-30.0f, 30.0f});
    hinge->SetUseLimits(true);
    float lowest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Step();
        lowest = std::min(lowest, TurnAbout(*anchor, *arm, {0, 0, 1}));
    }
    EXPECT_GT(lowest, -36.0f);
    // Shows that the arm really reached the limit near -30, so the bound above is not met just by
    // a stuck arm.
    EXPECT_LT(lowest, -25.0f);
}

TEST_F(JointTest, CharacterJointTwistStaysInsideAnAsymmetricRange) {
    Rigidbody* anchor = Anchor({0, 5, 0});
    Rigidbody* limb = DynamicBox("Limb", {0, 4, 0}, glm::vec3(0.2f, 1.0f, 0.2f));
    // Without gravity the limb turns only through the spin that twistFor sets.
    limb->SetUseGravity(false);
    auto* joint = limb->gameObject().AddComponent<CharacterJoint>();
    joint->SetAnchor({0, 0.5f, 0});
    joint->SetAxis({0, -1, 0});
    joint->SetSwingAxis({1, 0, 0});
    joint->SetTwistLimits(0.0f, 40.0f);
    joint->SetSwingLimits(20.0f, 20.0f);
    joint->SetConnectedBody(anchor);
    const glm::vec3 axis{0, -1, 0};
    auto twistFor = [&](float speed) {
        float extreme = 0.0f;
        for (int i = 0; i < 60; ++i) {
            // Set again before every step, because the joint's limit takes the spin away once it
            // is reached.
            limb->SetAngularVelocity(axis * speed);
            Step();
            float t = TurnAbout(*anchor, *limb, axis);
            extreme = speed > 0 ? std::max(extreme, t) : std::min(extreme, t);
        }
        return extreme;
    };
    const float high = twistFor(3.0f);
    EXPECT_GT(high, 30.0f);
    EXPECT_LT(high, 48.0f);
    // Starts from where the first run left the limb, near the upper limit. A range made symmetric
    // about zero would let it twist back to about -40 instead of stopping near 0.
    const float low = twistFor(-3.0f);
    EXPECT_GT(low, -8.0f);
    EXPECT_LT(low, 5.0f);
    EXPECT_NEAR(glm::distance(limb->position(), glm::vec3(0, 4, 0)), 0.0f, 0.05f);
}

}  // namespace
}  // namespace engine::testing
