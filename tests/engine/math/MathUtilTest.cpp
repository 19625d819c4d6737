/*
 * Checks the scalar, vector, colour and quaternion helpers of MathUtil, with hand-worked values
 * for ordinary input and a defined result for input that would otherwise divide by zero or
 * overflow. The rotation tests also fix the conventions: angles in degrees, +Z forward, +Y up, and
 * Euler turns applied z, then x, then y. Later rotation tests use Euler to build their expected
 * values, so a fault in Euler can show up in several of them at once.
 */
#include "engine/math/MathUtil.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// The tolerance is absolute and applies per component. A tolerance of 0 asks for an exact match.
void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation (q and -q are the same turn).
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, float tolerance = 1e-5f) {
    // For unit quaternions the dot is the cosine of half the angle between them. It is very flat
    // near 1, so the default tolerance still accepts rotations up to about half a degree apart.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, tolerance);
}

TEST(MathUtil, RoundToIntRoundsHalvesToEven) {
    // Halves go to the even neighbour: 0.5 and -0.5 give 0, while 1.5 and 2.5 both give 2. Adding
    // 0.5 and truncating would give 3 for 2.5.
    const struct {
        float in;
        int out;
    } cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},          {3.5f, 4},  {-0.5f, 0},
                 {-1.5f, -2}, {-2.5f, -2}, {0.49f, 0},         {0.51f, 1}, {-0.51f, -1},
                 {2.0f, 2},   {-3.0f, -3}, {1e9f, 1000000000}, {-7.4f, -7}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    }
    // Casting NaN or an out-of-range float to int is undefined in C++, so these inputs need
    // explicit handling: 0 for NaN, the nearest int limit otherwise.
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(RoundToInt(-1e20f), INT_MIN);
}

TEST(MathUtil, LerpClampsAndLerpUnclampedExtrapolates) {
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    ExpectVecNear(Lerp(glm::vec3(0), glm::vec3(2, 4, 6), 2.0f), glm::vec3(2, 4, 6));
    ExpectVecNear(LerpUnclamped(glm::vec3(0), glm::vec3(2, 4, 6), -0.5f), glm::vec3(-1, -2, -3));
    EXPECT_EQ(Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Lerp(Color::Black(), Color::White(), 3.0f), Color::White());

    const glm::quat a = Euler(0, 0, 0);
    const glm::quat b = Euler(0, 90, 0);
    ExpectSameRotation(Lerp(a, b, 0.5f), Euler(0, 45, 0));
    ExpectSameRotation(Lerp(a, b, 7.0f), b);
    // Takes the short way even when b is given with the opposite sign.
    ExpectSameRotation(Lerp(a, -b, 0.5f), Euler(0, 45, 0));
}

TEST(MathUtil, MoveTowardsNeverPassesTheTarget) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
    EXPECT_FLOAT_EQ(MoveTowards(1.0f, -1.0f, 0.5f), 0.5f);
    // The step of 5 is far larger than the gap of 0.2 and the direction is negative, so the clamp
    // has to work both ways.
    EXPECT_FLOAT_EQ(MoveTowards(-0.8f, -1.0f, 5.0f), -1.0f);

    glm::vec3 p(0.0f);
    const glm::vec3 goal(3.0f, 4.0f, 0.0f);
    // The goal is 5 away, so seven steps of 0.7 cover 4.9 and the eighth has 0.1 left. The
    // remaining steps check that the point stays put.
    for (int i = 0; i < 12; ++i) {
        const float before = glm::length(goal - p);
        p = MoveTowards(p, goal, 0.7f);
        EXPECT_LE(glm::length(goal - p), before);
        // The remaining way must still point along the goal direction; a negative dot would mean
        // the point is beyond the goal.
        EXPECT_GE(glm::dot(goal - p, goal), -1e-5f) << "stepped past the goal";
    }
    // Zero tolerance: the last step must return the target itself, not a sum that comes close to
    // it.
    ExpectVecNear(p, goal, 0.0f);
    // Start and target coincide, so there is no direction to normalize.
    ExpectVecNear(MoveTowards(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3), 0.5f), glm::vec3(1, 2, 3));
}

TEST(MathUtil, MoveTowardsAngleGoesTheShortWayRound) {
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The result is the target as given, 10, not the 370 that counting up from 350 would reach.
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
    // A half turn is equally short both ways; the positive one is chosen.
    EXPECT_FLOAT_EQ(DeltaAngle(0.0f, 180.0f), 180.0f);
}

TEST(MathUtil, EulerTurnsZThenXThenY) {
    const glm::vec3 forward(0, 0, 1);
    // Yaw +90 about +Y takes +Z to +X, as glm's own angle-axis rotation does.
    ExpectVecNear(Euler(0, 90, 0) * forward, glm::vec3(1, 0, 0));
    ExpectVecNear(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * forward,
                  glm::vec3(1, 0, 0));
    ExpectSameRotation(Euler(0, 90, 0), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Pitch +90 about +X tips forward down to -Y; roll +90 about +Z takes +X to +Y.
    ExpectVecNear(Euler(90, 0, 0) * forward, glm::vec3(0, -1, 0));
    ExpectVecNear(Euler(0, 0, 90) * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    // The order: q = qy * qx * qz, so z acts first.
    const glm::quat expected = Euler(0, 30, 0) * Euler(40, 0, 0) * Euler(0, 0, 50);
    ExpectSameRotation(Euler(40, 30, 50), expected);
    ExpectSameRotation(Euler(glm::vec3(40, 30, 50)), expected);
}

TEST(MathUtil, EulerAnglesInvertsEuler) {
    // Each x lies within 90 degrees of level (300 is -60). Beyond that a second set of angles
    // describes the same turn, and the comparison by components would fail.
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {300, 45, 120}, {80, 350, 5}};
    for (const glm::vec3& angles : cases) {
        ExpectVecNear(EulerAngles(Euler(angles)), angles, 2e-3f);
    }
    // Negative angles come back in [0, 360).
    ExpectVecNear(EulerAngles(Euler(-10, -20, -30)), glm::vec3(350, 340, 330), 2e-3f);
    // Straight down: the rotation survives even though y and z merge.
    const glm::quat pole = Euler(90, 30, 20);
    // At x = 90 the y and z turns share an axis, so many pairs give the same rotation. Rotations
    // are compared here, not angles.
    ExpectSameRotation(Euler(EulerAngles(pole)), pole, 1e-4f);
}

TEST(MathUtil, LookRotationIsLeftHanded) {
    // glm::quat takes w first, so this is the identity.
    ExpectSameRotation(LookRotation(glm::vec3(0, 0, 1)), glm::quat(1, 0, 0, 0));
    const glm::quat right = LookRotation(glm::vec3(1, 0, 0));
    ExpectSameRotation(right, Euler(0, 90, 0));
    ExpectVecNear(right * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));

    const glm::vec3 forward = glm::normalize(glm::vec3(1, 2, -3));
    // The factor 5 checks that forward need not have unit length.
    const glm::quat look = LookRotation(forward * 5.0f);
    ExpectVecNear(look * glm::vec3(0, 0, 1), forward);
    EXPECT_NEAR((look * glm::vec3(1, 0, 0)).y, 0.0f, 1e-5f) << "right stays level";
    EXPECT_GT((look * glm::vec3(0, 1, 0)).y, 0.0f) << "up stays up";

    // Custom up: looking along +Z with +X as up rolls the frame.
    ExpectVecNear(LookRotation(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)) * glm::vec3(0, 1, 0),
                  glm::vec3(1, 0, 0));
}

TEST(MathUtil, LookRotationDegenerateInputsStayFinite) {
    ExpectSameRotation(LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0));
    // Both directions are parallel to the default up, so the cross product that gives the right
    // axis is zero and another up is needed.
    for (const glm::vec3& f : {glm::vec3(0, 1, 0), glm::vec3(0, -3, 0)}) {
        const glm::quat q = LookRotation(f);
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                    std::isfinite(q.w));
        ExpectVecNear(q * glm::vec3(0, 0, 1), glm::normalize(f));
    }
    const glm::quat zeroUp = LookRotation(glm::vec3(1, 0, 0), glm::vec3(0));
    // Just the forward axis is checked, since a zero up leaves the roll open.
    ExpectVecNear(zeroUp * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));
}

TEST(MathUtil, AnglesBetweenDirectionsAndRotations) {
    EXPECT_NEAR(Angle(glm::vec3(1, 0, 0), glm::vec3(0, 0, 5)), 90.0f, 1e-4f);
    EXPECT_NEAR(Angle(glm::vec3(1, 0, 0), glm::vec3(-2, 0, 0)), 180.0f, 1e-4f);
    EXPECT_EQ(Angle(glm::vec3(0), glm::vec3(1, 0, 0)), 0.0f);
    // The sign agrees with yaw: +Z to +X about +Y is positive, as in Euler(0, 90, 0).
    EXPECT_NEAR(SignedAngle(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 90.0f,
                1e-4f);
    EXPECT_NEAR(SignedAngle(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)), -90.0f,
                1e-4f);
    EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 70, 0)), 60.0f, 1e-3f);
    EXPECT_NEAR(Angle(Euler(0, 10, 0), -Euler(0, 10, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 270, 0)), 90.0f, 1e-3f);
}

TEST(MathUtil, RotateTowardsStepsWithoutPassing) {
    const glm::quat from = Euler(0, 0, 0);
    const glm::quat to = Euler(0, 100, 0);
    ExpectSameRotation(RotateTowards(from, to, 30.0f), Euler(0, 30, 0));
    ExpectSameRotation(RotateTowards(from, to, 500.0f), to);
    ExpectSameRotation(RotateTowards(to, to, 5.0f), to);
}

TEST(MathUtil, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    // 300 steps of 1/60 s are 5 s, many times the smoothing time. The velocity is passed by
    // reference and carries the motion from call to call, so it must not be reset inside the loop.
    for (int i = 0; i < 300; ++i) {
        value = SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    glm::vec3 v(0.0f);
    glm::vec3 p(0.0f);
    for (int i = 0; i < 300; ++i) {
        p = SmoothDamp(p, glm::vec3(1, -2, 3), v, 0.2f, 1.0f / 60.0f);
    }
    ExpectVecNear(p, glm::vec3(1, -2, 3), 1e-3f);
}

TEST(MathUtil, ApproximatelyAllowsOnlyRoundingNoise) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    // The allowed difference grows with the values: 0.5 passes at a million, while 0.001 at 1 does
    // not.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(0.0f, 1e-3f));
}

TEST(MathUtil, RepeatAndPingPongWrap) {
    EXPECT_FLOAT_EQ(Repeat(370.0f, 360.0f), 10.0f);
    // Unlike fmod, which keeps the sign and would give -10.
    EXPECT_FLOAT_EQ(Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_FLOAT_EQ(PingPong(1.5f, 1.0f), 0.5f);
    // A full there-and-back takes 2, so 2.25 is 0.25 into the second round.
    EXPECT_FLOAT_EQ(PingPong(2.25f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends leave no range to divide by; the result is 0.
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
}

}  // namespace
}  // namespace engine
