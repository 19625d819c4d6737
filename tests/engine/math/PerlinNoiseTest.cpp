/*
 * Checks PerlinNoise by its properties instead of stored values: range, repeatability, smoothness
 * and behaviour on extreme input.
 */
#include "engine/math/PerlinNoise.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PerlinNoise, IsHalfAtLatticePoints) {
    for (int x = -3; x <= 3; ++x) {
        for (int y = -3; y <= 3; ++y) {
            // Gradient noise is zero at whole coordinates, which becomes 0.5 once shifted into the
            // range 0 to 1.
            EXPECT_NEAR(PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f, 1e-6f);
        }
    }
}

TEST(PerlinNoise, StaysInUnitRangeAndUsesIt) {
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // The uneven steps spread the samples within the lattice cells, on both sides of x =
            // 0.
            const float v = PerlinNoise(i * 0.137f - 13.0f, j * 0.173f + 1000.0f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    EXPECT_LT(low, 0.25f);
    EXPECT_GT(high, 0.75f);
}

TEST(PerlinNoise, IsDeterministicAndSmooth) {
    EXPECT_EQ(PerlinNoise(3.7f, 1234.5f), PerlinNoise(3.7f, 1234.5f));
    EXPECT_NE(PerlinNoise(0.3f, 0.6f), PerlinNoise(5.3f, 2.6f));
    for (float x = 0.0f; x < 4.0f; x += 0.05f) {
        EXPECT_LT(std::fabs(PerlinNoise(x, 7.25f) - PerlinNoise(x + 0.001f, 7.25f)), 0.01f) << x;
    }
    EXPECT_EQ(PerlinNoise(NAN, 1.0f), 0.5f);
    // -3e9 does not fit a 32-bit int, so the cell lookup must cope with that.
    const float far = PerlinNoise(1e9f, -3e9f);
    EXPECT_TRUE(far >= 0.0f && far <= 1.0f);
}

}  // namespace
}  // namespace engine
