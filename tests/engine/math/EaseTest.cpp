/*
 * Checks EvaluateEase against a table of reference values and against properties that hold for
 * whole groups of eases, then checks the conversion between eases and their names. Several tests
 * walk the Ease enum by its integer value, so they depend on the enumerators being contiguous and
 * in their present order. The optional fourth and fifth arguments change meaning with the ease:
 * overshoot for Back, amplitude and period for Elastic, flash count and damping for Flash.
 */
#include "engine/math/Ease.h"

#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct EaseSamples {
    Ease ease;
    std::array<float, 5> values;  // at t = 0, 0.25, 0.5, 0.75, 1 of a 1-second duration
};

// Reference values worked out from the textbook formulas (back overshoot 1.70158, elastic
// amplitude 1.70158 and period 0.3).
const EaseSamples kSamples[] = {
    {Ease::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Ease::InSine, {0.0f, 0.0761205f, 0.2928932f, 0.6173166f, 1.0f}},
    {Ease::OutSine, {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0f}},
    {Ease::InOutSine, {0.0f, 0.1464466f, 0.5f, 0.8535534f, 1.0f}},
    {Ease::InQuad, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Ease::OutQuad, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Ease::InOutQuad, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {Ease::InCubic, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {Ease::OutCubic, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {Ease::InOutQuart, {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f}},
    {Ease::OutQuint, {0.0f, 0.7626953f, 0.96875f, 0.9990234f, 1.0f}},
    {Ease::InExpo, {0.0f, 0.0055243f, 0.03125f, 0.1767767f, 1.0f}},
    {Ease::OutExpo, {0.0f, 0.8232233f, 0.96875f, 0.9944757f, 1.0f}},
    {Ease::InOutExpo, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::InCirc, {0.0f, 0.0317542f, 0.1339746f, 0.3385622f, 1.0f}},
    {Ease::OutCirc, {0.0f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0f}},
    {Ease::InOutCirc, {0.0f, 0.0669873f, 0.5f, 0.9330127f, 1.0f}},
    {Ease::InBack, {0.0f, -0.0641366f, -0.0876975f, 0.1825903f, 1.0f}},
    {Ease::OutBack, {0.0f, 0.8174097f, 1.0876975f, 1.0641366f, 1.0f}},
    {Ease::InOutBack, {0.0f, -0.0996818f, 0.5f, 1.0996818f, 1.0f}},
    {Ease::InBounce, {0.0f, 0.0273438f, 0.234375f, 0.5273438f, 1.0f}},
    {Ease::OutBounce, {0.0f, 0.4726562f, 0.765625f, 0.9726562f, 1.0f}},
    {Ease::InOutBounce, {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f}},
    {Ease::InElastic, {0.0f, -0.0055243f, -0.0528837f, -0.1223789f, 1.0f}},
    {Ease::OutElastic, {0.0f, 0.7008444f, 0.9783663f, 1.0055243f, 1.0f}},
};

TEST(Ease, MatchesStandardFormulasAtSamplePoints) {
    const float times[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // As an example, InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and the second half mirrors the
    // first: 1 - 0.125 = 0.875 at 0.75. Back and Elastic rows leave the range 0 to 1 on purpose.
    for (const EaseSamples& sample : kSamples) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(EvaluateEase(sample.ease, times[i], 1.0f), sample.values[i], 2e-6f)
                << EaseName(sample.ease) << " at t = " << times[i];
        }
    }
}

TEST(Ease, DurationOnlyScalesTime) {
    // The flash eases are included here, since scaling time must not change their shape either. A
    // new ease placed between these two enumerators is covered without touching the test.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutFlash); ++e) {
        const Ease ease = static_cast<Ease>(e);
        for (float t : {0.1f, 0.4f, 0.9f}) {
            // The same fraction of the duration is compared, for example 0.25 s of 2.5 s with 0.1
            // s of 1 s. Elastic eases meet this because their default period grows with the
            // duration; a fixed period in seconds would fail.
            EXPECT_NEAR(EvaluateEase(ease, t * 2.5f, 2.5f), EvaluateEase(ease, t, 1.0f), 1e-5f)
                << EaseName(ease) << " at t = " << t;
        }
    }
}

TEST(Ease, EveryEaseRunsFromZeroToOneAndClampsTime) {
    // The range stops before the flash eases, because their end value depends on the flash count:
    // an even count finishes at 0, not 1.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_NEAR(EvaluateEase(ease, 0.0f, 0.7f), 0.0f, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(EvaluateEase(ease, 0.7f, 0.7f), 1.0f, 1e-6f) << EaseName(ease);
        // Times before the start and past the end must give the end values, so a caller may
        // overshoot the duration on its last frame.
        EXPECT_NEAR(EvaluateEase(ease, -1.0f, 0.7f), 0.0f, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(EvaluateEase(ease, 5.0f, 0.7f), 1.0f, 1e-6f) << EaseName(ease);
    }
    // Time and duration are both zero, so dividing them would give NaN. The finished value wins
    // over the start value.
    EXPECT_EQ(EvaluateEase(Ease::InQuad, 0.0f, 0.0f), 1.0f) << "zero duration is already done";
}

TEST(Ease, UnsetIsOutQuad) {
    for (float t : {0.1f, 0.5f, 0.8f}) {
        EXPECT_FLOAT_EQ(EvaluateEase(Ease::Unset, t, 1.0f), EvaluateEase(Ease::OutQuad, t, 1.0f));
    }
}

TEST(Ease, BackUsesTheGivenOvershoot) {
    // With no overshoot InBack is a plain cubic.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 1.0f, 0.0f), 0.125f, 1e-6f);
    // OutBack at the midpoint is 0.875 + 0.125 * overshoot: about 0.906 for 0.25 against 1.088 for
    // the default 1.70158.
    EXPECT_LT(EvaluateEase(Ease::OutBack, 0.5f, 1.0f, 0.25f),
              EvaluateEase(Ease::OutBack, 0.5f, 1.0f));
}

TEST(Ease, ElasticAmplitudeBelowOneCountsAsOne) {
    for (Ease ease : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
        // The duration is 0.75, so 0.95 lies past the end and also checks the clamped case.
        for (float t : {0.05f, 0.3f, 0.6f, 0.95f}) {
            EXPECT_NEAR(EvaluateEase(ease, t, 0.75f, 0.25f), EvaluateEase(ease, t, 0.75f, 1.0f),
                        1e-6f)
                << EaseName(ease) << " at t = " << t;
        }
    }
}

TEST(Ease, ElasticPeriodZeroMeansThreeTenthsOfTheDuration) {
    for (float t : {0.1f, 0.35f, 1.2f}) {
        // The duration is 2, so the default period is 0.3 * 2 = 0.6. Testing with a duration of 1
        // could not tell a relative period from a fixed 0.3.
        EXPECT_NEAR(EvaluateEase(Ease::OutElastic, t, 2.0f, 1.0f, 0.0f),
                    EvaluateEase(Ease::OutElastic, t, 2.0f, 1.0f, 0.6f), 1e-6f);
        EXPECT_NEAR(EvaluateEase(Ease::InElastic, t, 2.0f, 1.0f, 0.0f),
                    EvaluateEase(Ease::InElastic, t, 2.0f, 1.0f, 0.6f), 1e-6f);
    }
}

TEST(Ease, FlashAlternatesOncePerFlash) {
    // Three flashes: lit at 1/3, dark at 2/3, lit at the end.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f / 3.0f, 1.0f, 3.0f, 0.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 2.0f / 3.0f, 1.0f, 3.0f, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f, 1.0f, 3.0f, 0.0f), 1.0f, 1e-6f);
    // Three flashes split the time into thirds that rise, fall and rise. 1/6 is halfway through
    // the first rise, hence 0.5.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f / 6.0f, 1.0f, 3.0f, 0.0f), 0.5f, 1e-5f);
    // An even count comes back to the start.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f, 1.0f, 2.0f, 0.0f), 0.0f, 1e-6f);
    // In/Out shape each flash; every flash ease starts at 0.
    for (Ease ease : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        EXPECT_NEAR(EvaluateEase(ease, 0.0f, 1.0f, 5.0f, 0.0f), 0.0f, 1e-6f) << EaseName(ease);
        // The count is odd, so the last flash ends lit, and damping must not shift that end value.
        EXPECT_NEAR(EvaluateEase(ease, 1.0f, 1.0f, 5.0f, 0.5f), 1.0f, 1e-6f) << EaseName(ease);
    }
    // With a single flash the whole duration is one rise, so a plain Flash would give 0.1 here. In
    // has to lie below that line and Out above it.
    EXPECT_LT(EvaluateEase(Ease::InFlash, 0.1f, 1.0f, 1.0f, 0.0f), 0.1f);
    EXPECT_GT(EvaluateEase(Ease::OutFlash, 0.1f, 1.0f, 1.0f, 0.0f), 0.1f);
}

TEST(Ease, FlashPeriodDampsOrGrowsTheFlashes) {
    // Dark points of five flashes are at 2/5 and 4/5.
    const float early = 0.4f;
    const float late = 0.8f;
    // Baseline with no damping: even the last dark point drops fully to 0, so the differences
    // below come from the fifth argument alone.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, late, 1.0f, 5.0f, 0.0f), 0.0f, 1e-5f);
    // Dying down: later dark points stay closer to the final (lit) value.
    const float dampedEarly = EvaluateEase(Ease::Flash, early, 1.0f, 5.0f, 1.0f);
    const float dampedLate = EvaluateEase(Ease::Flash, late, 1.0f, 5.0f, 1.0f);
    EXPECT_GT(dampedLate, dampedEarly);
    // Growing: the first peak (at 1/5) is lower than full.
    EXPECT_LT(EvaluateEase(Ease::Flash, 0.2f, 1.0f, 5.0f, -1.0f), 0.5f);
}

TEST(Ease, NamesRoundTripAndParseIgnoresCase) {
    for (int e = 0; e <= static_cast<int>(Ease::InOutFlash); ++e) {
        // Starts from a fixed value, so that a ParseEase that returned true without writing its
        // output would fail for the other eases.
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(static_cast<Ease>(e)), parsed)) << e;
        EXPECT_EQ(static_cast<int>(parsed), e);
    }
    EXPECT_STREQ(EaseName(Ease::OutQuad), "OutQuad");
    EXPECT_STREQ(EaseName(Ease::InOutBack), "InOutBack");
    // Pins the numeric values, because ParseEase also accepts an ease as a number: inserting an
    // enumerator earlier in the list would silently change what the text "24" means.
    EXPECT_EQ(static_cast<int>(Ease::InOutBack), 28);
    EXPECT_EQ(static_cast<int>(Ease::OutElastic), 24);

    Ease ease = Ease::Unset;
    EXPECT_TRUE(ParseEase("outquad", ease));
    EXPECT_EQ(ease, Ease::OutQuad);
    EXPECT_TRUE(ParseEase("LINEAR", ease));
    EXPECT_EQ(ease, Ease::Linear);
    EXPECT_TRUE(ParseEase("24", ease));
    EXPECT_EQ(ease, Ease::OutElastic);

    // A value that none of the bad inputs name, so any write to the output shows up.
    ease = Ease::InSine;
    // The text must match as a whole: extra letters, a bare family name, signs, fractions and
    // numbers past the last ease are all refused.
    for (const char* bad : {"", "OutQuadx", "Quad", "36", "-1", "1.5", "99999"}) {
        EXPECT_FALSE(ParseEase(bad, ease)) << '"' << bad << '"';
        EXPECT_EQ(ease, Ease::InSine) << "a refused name leaves the output alone";
    }
    // A value outside the enum still gets a printable name, so it can go into a log or a failure
    // message.
    EXPECT_STREQ(EaseName(static_cast<Ease>(77)), "Unknown");
}

}  // namespace
}  // namespace engine
