#pragma once

#include <cstdint>

namespace engine {

// How a tween with several loops starts its next loop.
enum class LoopType : uint8_t {
    Restart,      // back to the start value, then forward again
    Yoyo,         // alternately forward and backward: an even loop count ends at the start
    Incremental,  // each loop continues from where the last ended by the same change
};

// Which clock drives a tween: the scaled frame delta, the unscaled one, or the fixed step.
enum class UpdateType : uint8_t {
    Normal,
    Unscaled,
    Fixed,
};

inline constexpr int kInfiniteLoops = -1;

}  // namespace engine
