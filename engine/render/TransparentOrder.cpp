/*
 * Reorders blended draws greedily: the first draw not yet emitted starts a run, and later draws
 * with the same state join it when no draw still waiting between them overlaps theirs. The caller
 * supplies the output and scratch vectors, so their storage can be reused.
 */
#include "engine/render/TransparentOrder.h"

#include <algorithm>

namespace engine {

namespace {

// Strict comparisons make rectangles that merely share an edge count as overlapping.
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return !(a.z < b.x || b.z < a.x || a.w < b.y || b.w < a.y);
}

}  // namespace

void GroupByState(const std::vector<BlendedDraw>& draws, std::vector<int>& order,
                  std::vector<char>& emitted, int lookahead) {
    const int n = static_cast<int>(draws.size());
    order.clear();
    emitted.assign(draws.size(), 0);
    auto emit = [&](int i) {
        order.push_back(i);
        emitted[static_cast<std::size_t>(i)] = 1;
    };
    for (int i = 0; i < n; ++i) {
        if (emitted[static_cast<std::size_t>(i)])
            continue;
        emit(i);
        const BlendedDraw& run = draws[static_cast<std::size_t>(i)];
        if (run.barrier)
            continue;
        const int end = std::min(n, i + 1 + lookahead);
        for (int j = i + 1; j < end; ++j) {
            const BlendedDraw& d = draws[static_cast<std::size_t>(j)];
            if (d.barrier)
                break;
            if (emitted[static_cast<std::size_t>(j)] || d.state != run.state)
                continue;
            // Only draws still waiting can block j. With states A, B, A and disjoint rectangles
            // the order becomes 0, 2, 1.
            bool clear = true;
            for (int k = i + 1; k < j && clear; ++k)
                clear = emitted[static_cast<std::size_t>(k)] ||
                        !Overlap(draws[static_cast<std::size_t>(k)].rect, d.rect);
            if (clear)
                emit(j);
        }
    }
}

}  // namespace engine
