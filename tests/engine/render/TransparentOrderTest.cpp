// Regrouping blended draws by state without changing what ends up on screen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/TransparentOrder.h"

namespace {

using engine::BlendedDraw;

BlendedDraw At(std::uint64_t state, float x, float y, float half = 0.05f) {
    return {state, {x - half, y - half, x + half, y + half}, false};
}

std::vector<int> Order(const std::vector<BlendedDraw>& draws) {
    std::vector<int> order;
    std::vector<char> scratch;
    engine::GroupByState(draws, order, scratch);
    return order;
}

TEST(GroupByState, SeparateDrawsOfTwoStatesComeTogether) {
    // Badges of two kinds far apart, alternating back to front.
    std::vector<BlendedDraw> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(At(static_cast<std::uint64_t>(i % 2), i * 0.3f - 0.9f, 0));
    EXPECT_EQ(Order(draws), (std::vector<int>{0, 2, 4, 1, 3, 5}));
}

TEST(GroupByState, OverlapsAndBarriersKeepTheirOrder) {
    // 1 overlaps 2, so 2 may not pass it; 3 is a barrier nothing passes; 4 is free but after it.
    std::vector<BlendedDraw> draws = {
        At(0, -0.8f, 0), At(1, 0, 0), At(0, 0.05f, 0), {0, {}, true}, At(0, 0.8f, 0)};
    EXPECT_EQ(Order(draws), (std::vector<int>{0, 1, 2, 3, 4}));
    // Without the overlap, 2 joins 0; the barrier still holds 4 back.
    draws[2] = At(0, 0.6f, 0);
    EXPECT_EQ(Order(draws), (std::vector<int>{0, 2, 1, 3, 4}));
}

TEST(GroupByState, EveryDrawIsEmittedOnce) {
    std::vector<BlendedDraw> draws;
    for (int i = 0; i < 100; ++i)
        draws.push_back(At(static_cast<std::uint64_t>(i % 3), (i % 10) * 0.2f - 1.0f,
                           (i / 10) * 0.2f - 1.0f, 0.15f));
    std::vector<int> order = Order(draws);
    ASSERT_EQ(order.size(), draws.size());
    std::vector<int> seen(draws.size(), 0);
    for (int i : order) ++seen[static_cast<std::size_t>(i)];
    for (int count : seen) EXPECT_EQ(count, 1);
    // Any two overlapping draws keep their relative order.
    std::vector<int> position(draws.size());
    for (std::size_t p = 0; p < order.size(); ++p)
        position[static_cast<std::size_t>(order[p])] = static_cast<int>(p);
    for (std::size_t a = 0; a < draws.size(); ++a)
        for (std::size_t b = a + 1; b < draws.size(); ++b) {
            const glm::vec4 &ra = draws[a].rect, &rb = draws[b].rect;
            const bool overlap = !(ra.z < rb.x || rb.z < ra.x || ra.w < rb.y || rb.w < ra.y);
            if (overlap) {
                EXPECT_LT(position[a], position[b]) << a << " and " << b;
            }
        }
}

}  // namespace
