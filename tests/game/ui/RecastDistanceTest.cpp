// The start panel looks at the board again only once the finger has moved distanceToRecast of
// the screen: x measured against the width, y against the height.
#include "game/ui/RecastDistance.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A tall phone screen, so a move measured against the wrong side lands on the other side of
// the threshold.
constexpr glm::vec2 kScreen{1000.0f, 2000.0f};
constexpr float kThreshold = 0.05f;

struct RecastCase {
    const char* what;
    glm::vec2 move;
    bool recasts;
};

void PrintTo(const RecastCase& c, std::ostream* out) {
    *out << c.what;
}

class RecastDistanceTest : public ::testing::TestWithParam<RecastCase> {};

TEST_P(RecastDistanceTest, MoveIsMeasuredInScreenFractions) {
    const RecastCase& c = GetParam();
    const glm::vec2 last{300.0f, 700.0f};
    EXPECT_EQ(FarEnoughToRecast(last + c.move, last, kScreen, kThreshold), c.recasts) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecastDistanceTest,
    ::testing::Values(
        // 60 px is 0.06 of the width but only 0.03 of the height.
        RecastCase{"across by 60 px, over the width", {60.0f, 0.0f}, true},
        RecastCase{"up by 60 px, over the height", {0.0f, 60.0f}, false},
        RecastCase{"down by 60 px, over the height", {0.0f, -60.0f}, false},
        // 120 px up is 0.06 of the height; 40 px across only 0.04 of the width.
        RecastCase{"up by 120 px", {0.0f, 120.0f}, true},
        RecastCase{"across by 40 px", {-40.0f, 0.0f}, false},
        // Both parts count: 0.04 across and 0.04 up make 0.057 in all.
        RecastCase{"diagonal of two short moves", {40.0f, 80.0f}, true},
        RecastCase{"a finger at rest", {0.0f, 0.0f}, false},
        // At exactly the threshold the finger counts as moved (0.05 of the width, 50 px).
        RecastCase{"exactly the threshold", {50.0f, 0.0f}, true}));

TEST(RecastDistance, ATouchsFirstFrameCastsFromTheMarkOffTheScreen) {
    // The panel marks "no cast yet in this touch" 1000 px left of the screen.
    const glm::vec2 noCastYet{-1000.0f, 0.0f};
    EXPECT_TRUE(FarEnoughToRecast({0.0f, 0.0f}, noCastYet, kScreen, kThreshold));
    EXPECT_TRUE(FarEnoughToRecast({0.0f, 1900.0f}, noCastYet, {1080.0f, 1920.0f}, 0.9f));
}

TEST(RecastDistance, AZeroThresholdCastsEveryFrame) {
    EXPECT_TRUE(FarEnoughToRecast({5.0f, 5.0f}, {5.0f, 5.0f}, kScreen, 0.0f));
}

}  // namespace
