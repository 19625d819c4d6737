/*
 * Checks AnimationCurve evaluation: clamping outside the keys, cubic Hermite interpolation between
 * two neighbouring keys, sorting and inserting keys, and the stepped case. The expected numbers
 * are worked out by hand from key times, values and slopes.
 */
#include "engine/math/AnimationCurve.h"

#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationCurve, EmptyGivesZeroAndSingleKeyGivesItsValue) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    // The fields are time, value, incoming slope and outgoing slope. The slopes of 1 must have no
    // effect while there is no second key.
    const AnimationCurve single({Keyframe{2.0f, 7.0f, 1.0f, 1.0f}});
    for (float t : {-5.0f, 2.0f, 9.0f}) {
        EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
    }
}

TEST(AnimationCurve, ClampsOutsideTheKeys) {
    const AnimationCurve curve = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_EQ(curve.Evaluate(-100.0f), 10.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 10.0f);
    EXPECT_EQ(curve.Evaluate(3.0f), 20.0f);
    EXPECT_EQ(curve.Evaluate(50.0f), 20.0f);
    // NaN compares false with any key time, so it needs a defined result: the first key's value.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 10.0f);
}

TEST(AnimationCurve, EvaluatesCubicHermiteSegments) {
    // Matching slopes reproduce the straight line.
    const AnimationCurve linear = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_NEAR(linear.Evaluate(1.5f), 12.5f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(2.0f), 15.0f, 1e-5f);

    // Flat tangents: smoothstep 3s^2 - 2s^3.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f);
    // s = 0.5 / 2 = 0.25, so 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.15625f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(1.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(1.5f), 0.84375f, 1e-6f);

    // Tangents are slopes per unit of time: a slope-1 rise over a 2-unit segment between
    // equal values bulges by h10 * dt * m = 0.125 * 2 at the midpoint.
    const AnimationCurve bump({Keyframe{0, 0, 0, 1}, Keyframe{2, 0, 0, 0}});
    EXPECT_NEAR(bump.Evaluate(1.0f), 0.25f, 1e-6f);

    EXPECT_EQ(AnimationCurve::Constant(0.0f, 5.0f, 3.0f).Evaluate(2.2f), 3.0f);
}

TEST(AnimationCurve, PicksTheSegmentOfSortedKeys) {
    // Given out of order; three straight segments.
    AnimationCurve curve({Keyframe{2, 0, -1, -1}, Keyframe{0, 0, 1, 1}, Keyframe{1, 1, 1, -1}});
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.25f, 1e-6f);

    // AddKey returns the index at which the key lands after sorting: last for time 3, first for
    // time -1.
    EXPECT_EQ(curve.AddKey(3.0f, 4.0f), 3);
    EXPECT_EQ(curve.AddKey(-1.0f, 9.0f), 0);
    EXPECT_EQ(curve.Evaluate(-3.0f), 9.0f);
    EXPECT_EQ(curve.Evaluate(5.0f), 4.0f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValue) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({Keyframe{0, 1, 0, inf}, Keyframe{1, 5, inf, 0}});
    // An infinite slope would turn the Hermite sum into infinity or NaN, so the segment holds 1
    // until the next key's time is reached.
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

}  // namespace
}  // namespace engine
