#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// One blended draw as the batcher sees it: the state it binds (texture, mask mode) and the
// screen rectangle it may touch (NDC min x, min y, max x, max y). A barrier (lines, particles,
// anything without a trustworthy rectangle) is never moved and nothing moves past it.
struct BlendedDraw {
    std::uint64_t state = 0;
    glm::vec4 rect{0.0f};
    bool barrier = false;
};

// Turns the back-to-front order 0..n-1 into an order with fewer state changes that draws the
// same picture: a draw is pulled forward to join the run of its state only past draws whose
// rectangles it does not overlap (blending commutes there), looking at most `lookahead` ahead.
void GroupByState(const std::vector<BlendedDraw>& draws, std::vector<int>& order,
                  std::vector<char>& emitted, int lookahead = 32);

}  // namespace engine
