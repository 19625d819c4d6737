#pragma once

#include <cstdint>

namespace engine {

// A set of the 32 layers, one bit per layer.
struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
    constexpr operator std::uint32_t() const { return value; }
};

}  // namespace engine
