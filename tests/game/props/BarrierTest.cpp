// Moving barriers and the activator that starts them, on bare objects and on kinematic bodies.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsTestSupport.h"
#include "game/props/BarrierActivator.h"
#include "game/props/BarrierMoveTransition.h"
#include "game/props/BarrierRotateTransition.h"
#include "game/props/BarrierSwingTransition.h"

namespace {

using namespace Orlath::BarrierTransitions;

// Barriers sit on bare objects, while the plate and the falling bodies are real colliders.
// Settings are written after the component is added and before the first step, which works because
// a barrier reads them on its first frame.
class BarrierTest : public engine::testing::PhysicsFixture {
protected:
    // Seconds of frames of one physics step each.
    void RunFor(float seconds) {
        // Rounds to the nearest step. A quotient such as 0.6 / 0.02 can come out just under 30 in
        // float, and cutting it off would lose a step.
        const int steps = static_cast<int>(std::lround(seconds / world.time().fixedDeltaTime));
        Step(steps);
    }
    template <class T>
    T* Barrier(const char* name, engine::Transform* parent = nullptr) {
        engine::GameObject* go = world.CreateGameObject(name, parent);
        return go->AddComponent<T>();
    }
    // A static trigger plate with an activator, at the origin.
    BarrierActivator* Plate() {
        engine::GameObject* go = StaticBox("Plate", {0, 0.5f, 0}, {2, 1, 2});
        go->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        return go->AddComponent<BarrierActivator>();
    }
    // Falls from above the plate at the origin and reaches it within the one second the tests run.
    // The tag is set before any step, so it is there when the trigger is entered.
    engine::Rigidbody* Faller(const char* tag, glm::vec3 at = {0, 3, 0}) {
        engine::Rigidbody* rb = DynamicBox("Faller", at, glm::vec3(0.5f));
        rb->gameObject().SetTag(tag);
        return rb;
    }
    static float DegreesAbout(const glm::quat& q, const glm::vec3& axis) {
        // Signed angle of a rotation about a known axis.
        const float angle = glm::degrees(glm::angle(q));
        // The angle from glm is never negative; the direction is in the axis. A turn of 10 degrees
        // about -y has a y axis of -1 and so returns -10. The rotation must really be about the
        // given axis, since only the sign of the dot product is used.
        return glm::dot(glm::axis(q), axis) < 0.0f ? -angle : angle;
    }
};

TEST_F(BarrierTest, ActivatorFiresOnceAndOnlyForABodyTaggedPlayer) {
    BarrierActivator* plate = Plate();
    int fired = 0;
    plate->onTriggered.Add([&] { ++fired; });
    // A static collider (no body) and a body tagged otherwise pass through unheard.
    engine::GameObject* loose = StaticBox("Loose", {0, 0.5f, 0}, glm::vec3(0.3f));
    Faller("Enemy");
    RunFor(1.0f);
    EXPECT_EQ(fired, 0);
    // Bodies that do not count leave the activator armed, so the player below can still fire it.
    EXPECT_TRUE(plate->IsActive());
    world.DestroyImmediate(loose);

    Faller(BarrierActivator::kPlayerTag, {0.5f, 3, 0});
    RunFor(1.0f);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(plate->IsActive());
    // A second tagged body enters the same plate, yet the count stays at 1 because the activator
    // went inactive when it fired.
    Faller(BarrierActivator::kPlayerTag, {-0.5f, 3, 0});
    RunFor(1.0f);
    EXPECT_EQ(fired, 1) << "fired for good";
}

TEST_F(BarrierTest, ABarrierWaitsForItsActivatorOrStartsOnItsFirstFrame) {
    struct Case {
        const char* what;
        bool useActivator;
        bool hasActivator;
        // False only when an activator is both wanted and set. A barrier that wants one but has
        // none starts by itself, or it would wait forever.
        bool startsAtOnce;
    };
    const Case cases[] = {
        {"no activator wanted", false, false, true},
        {"activator wanted but none set", true, false, true},
        {"activator set but not wanted", false, true, true},
        {"waits for its activator", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarrierActivator* plate = c.hasActivator ? Plate() : nullptr;
        auto* spin = Barrier<BarrierRotateTransition>("Spin");
        spin->_speed = 2.0f;
        spin->_useActivator = c.useActivator;
        spin->_activator = plate;
        Step();
        // The running speed is 0 while the barrier waits and equals _speed once it has started.
        EXPECT_EQ(spin->_curentSpeed, c.startsAtOnce ? 2.0f : 0.0f);
        if (plate) {
            // Runs for the case that ignores its activator too: the plate firing must leave a
            // barrier that is already turning at speed 2.
            Faller(BarrierActivator::kPlayerTag);
            RunFor(1.0f);
            EXPECT_EQ(spin->_curentSpeed, 2.0f) << "running once the plate has fired";
            // The next case may put a new plate at the same place, so the old one has to be gone
            // at once.
            world.DestroyImmediate(&plate->gameObject());
        }
        world.DestroyImmediate(&spin->gameObject());
    }
}

TEST_F(BarrierTest, RotateSpeedIsPerPhysicsStep) {
    float turned[2] = {};
    const float steps[2] = {0.02f, 0.01f};
    for (int i = 0; i < 2; ++i) {
        // Set before the barrier exists, so its start and all of its steps use the same step
        // length.
        world.time().fixedDeltaTime = steps[i];
        auto* spin = Barrier<BarrierRotateTransition>("Spin");
        spin->_speed = 0.5f;
        spin->_axis = BarrierRotateTransition::RotationAxis::y;
        spin->_direction = BarrierRotateTransition::RotationDirection::Inverse;
        world.Tick(steps[i]);  // the first frame starts it
        const glm::quat before = spin->transform().localRotation();
        // Both runs cover the same 0.4 s. With steps of 0.02 s that makes 20 of them and 10
        // degrees at 0.5 per step; with steps of 0.01 s it makes 40 and 20 degrees.
        for (int f = 0; f < 20; ++f) world.Tick(0.02f);  // 0.4 s of frames
        // Multiplying by the inverse of the earlier rotation leaves only the turn made since then,
        // without what the first frame added.
        turned[i] =
            DegreesAbout(glm::inverse(before) * spin->transform().localRotation(), {0, 1, 0});
        world.DestroyImmediate(&spin->gameObject());
    }
    EXPECT_NEAR(turned[0], -0.5f * 20, 1e-3f) << "Inverse turns about -y";
    EXPECT_NEAR(turned[1], -0.5f * 40, 1e-3f) << "twice the steps, twice the angle";
}

TEST_F(BarrierTest, RotateStopRunsDownOverOneSecondOnce) {
    auto* spin = Barrier<BarrierRotateTransition>("Spin");
    spin->_speed = 3.0f;
    Step();
    spin->Stop();
    RunFor(0.5f);
    EXPECT_GT(spin->_curentSpeed, 0.0f);
    EXPECT_LT(spin->_curentSpeed, 3.0f);
    spin->Stop();  // a second call changes nothing
    // The total since the first Stop is now 1.1 s. Had the second call started the run-down again
    // at 0.5 s, it would last until 1.5 s and the speed would not be 0 yet.
    RunFor(0.6f);
    EXPECT_EQ(spin->_curentSpeed, 0.0f);
    EXPECT_TRUE(spin->_stoped);
    // After the run-down the rotation must stay exactly the same, so it is compared without a
    // tolerance.
    const glm::quat still = spin->transform().localRotation();
    RunFor(0.5f);
    EXPECT_EQ(spin->transform().localRotation(), still);
}

TEST_F(BarrierTest, ASwingTurnsByItsAngleWhateverItsDuration) {
    for (float duration : {0.4f, 1.0f, 2.2f}) {
        SCOPED_TRACE(duration);
        auto* swing = Barrier<BarrierSwingTransition>("Swing");
        swing->_axis = BarrierSwingTransition::RotationAxis::z;
        swing->_angle = 60.0f;
        swing->_durationTo = duration;
        swing->_durationFrom = duration;
        swing->_pauseEnd = 0.5f;
        swing->_pauseStart = 0.5f;
        Step();
        // Checks fall in the middle of a rest, away from its edges. For a duration of 0.4 s the
        // outward swing ends at 0.4 and the rest lasts until 0.9, with the check at 0.65. The
        // swing back ends at 1.3 and the second check comes at 1.55.
        RunFor(duration + 0.25f);  // outward swing done, resting
        EXPECT_NEAR(DegreesAbout(swing->transform().localRotation(), {0, 0, 1}), 60.0f, 0.5f);
        EXPECT_FALSE(swing->_moveTo) << "the next swing is the one back";
        RunFor(0.25f + duration + 0.25f);  // and back
        // Uses the plain angle, because close to zero the axis of a rotation says nothing and a
        // sign taken from it would be arbitrary.
        EXPECT_NEAR(glm::degrees(glm::angle(swing->transform().localRotation())), 0.0f, 0.5f);
        world.DestroyImmediate(&swing->gameObject());
    }
}

TEST_F(BarrierTest, MoveGoesBetweenThePointsTakenOnTheFirstFrameAndRests) {
    engine::GameObject* left = world.CreateGameObject("Left");
    left->transform().SetPosition({-2, 0, 0});
    engine::GameObject* right = world.CreateGameObject("Right");
    right->transform().SetPosition({2, 0, 0});
    auto* wall = Barrier<BarrierMoveTransition>("Wall");
    wall->_leftPoint = &left->transform();
    wall->_rightPoint = &right->transform();
    // The wall is created at the origin and makes its first leg to the left point, so at 0.6 s it
    // is at -2.
    wall->_startOnLeftSide = true;
    wall->_transitDurationFrom = 0.5f;
    wall->_transitDurationTo = 0.5f;
    wall->_pauseDurationStart = 0.5f;
    wall->_pauseDurationEnd = 0.5f;
    wall->_easeToLeft = engine::Ease::Linear;
    wall->_easeToRight = engine::Ease::Linear;
    Step();
    // The points were read on the first frame: moving them later changes nothing.
    left->transform().SetPosition({-9, 0, 0});
    EXPECT_EQ(wall->_leftPosition, glm::vec3(-2, 0, 0));
    RunFor(0.6f);
    EXPECT_NEAR(wall->transform().position().x, -2.0f, 1e-4f);
    // Now 0.9 s in, inside the rest that runs from 0.5 to 1.0 s. The next 0.7 s cover the leg to
    // the right, which ends at 1.5 s, and stop within the rest that follows.
    RunFor(0.3f);
    EXPECT_NEAR(wall->transform().position().x, -2.0f, 1e-4f) << "resting";
    RunFor(0.7f);
    EXPECT_NEAR(wall->transform().position().x, 2.0f, 1e-4f);

    // Stop ends the rests: the wall stays at the right point for good.
    wall->Stop();
    // Stop came during a rest. Two seconds would be enough for the rest to end and another leg to
    // play, so an unchanged position shows that the cycle has ended.
    RunFor(2.0f);
    EXPECT_NEAR(wall->transform().position().x, 2.0f, 1e-4f);
}

TEST_F(BarrierTest, EachLegOfAMoveHasItsOwnDurationPauseAndEase) {
    engine::GameObject* left = world.CreateGameObject("Left");
    left->transform().SetPosition({-2, 0, 0});
    engine::GameObject* right = world.CreateGameObject("Right");
    right->transform().SetPosition({2, 0, 0});
    auto* wall = Barrier<BarrierMoveTransition>("Wall");
    wall->_leftPoint = &left->transform();
    wall->_rightPoint = &right->transform();
    wall->_startOnLeftSide = true;
    // Every value differs from its partner, so a swap of any two shows.
    wall->_transitDurationFrom = 0.4f;  // towards the left point
    wall->_transitDurationTo = 1.0f;    // towards the right point
    wall->_pauseDurationEnd = 0.2f;     // at the left point
    wall->_pauseDurationStart = 0.6f;   // at the right point
    wall->_easeToLeft = engine::Ease::Linear;
    wall->_easeToRight = engine::Ease::InQuad;
    // The schedule from here: left until 0.4 s, rest until 0.6, right until 1.6, rest until 2.2,
    // then left again until 2.6.
    Step();
    auto x = [&] { return wall->transform().position().x; };
    // Seconds from the first frame and where the wall is then (the tween starts a step in).
    const struct {
        // The lead of one step shows in the numbers. At 0.2 s a linear move from 0 to -2 has run
        // 0.22 of 0.4 s, giving -1.1. At 0.9 s the eased leg has run 0.32 of 1 s; 0.32 squared is
        // 0.1024, and -2 + 4 * 0.1024 is about -1.59.
        float at;
        float x;
        const char* what;
    } path[] = {
        {0.2f, -1.1f, "to the left: linear over 0.4 s"},
        {0.5f, -2.0f, "resting at the left point"},
        {0.9f, -1.59f, "to the right: eased in over 1 s, after 0.2 s of rest"},
        {1.7f, 2.0f, "at the right point"},
        {2.1f, 2.0f, "resting there for 0.6 s"},
        {2.4f, 0.0f, "halfway back to the left"},
    };
    float elapsed = 0.0f;
    for (const auto& p : path) {
        // The times count from the first frame, so only the difference to the previous row is run.
        // The rows must stay in rising order.
        RunFor(p.at - elapsed);
        elapsed = p.at;
        EXPECT_NEAR(x(), p.x, 0.02f) << p.what << " (" << p.at << " s)";
    }
}

TEST_F(BarrierTest, StopDuringAMoveLetsTheMoveFinishAndRestart) {
    auto* wall = Barrier<BarrierMoveTransition>("Wall");
    engine::GameObject* right = world.CreateGameObject("Right");
    right->transform().SetPosition({3, 0, 0});
    // Only the right point is set, and the wall goes there first because _startOnLeftSide is left
    // at its default.
    wall->_rightPoint = &right->transform();
    wall->_transitDurationTo = 1.0f;
    wall->_transitDurationFrom = 1.0f;
    wall->_pauseDurationStart = 0.2f;
    Step();
    RunFor(0.5f);
    // Stop comes halfway through the 1 s leg, unlike in the test that stops during a rest. The leg
    // still runs to its end at 3.
    wall->Stop();
    RunFor(0.6f);
    EXPECT_NEAR(wall->transform().position().x, 3.0f, 1e-3f) << "the move under way completes";
    // The rest after the leg lasts 0.2 s, until about 1.2 s. By 2.1 s the wall is well into the
    // leg back, so Stop during a move did not end the cycle.
    RunFor(1.0f);
    EXPECT_LT(wall->transform().position().x, 2.9f) << "and its rest leads to the next move";
}

}  // namespace
