#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Which of the 32 layers collide with which: row[a] bit b set means a and b collide. Always
// symmetric; by default everything collides with everything.
class LayerCollisionMatrix {
public:
    static constexpr int kCount = 32;

    LayerCollisionMatrix() { rows_.fill(~0u); }

    bool Collides(int a, int b) const {
        return Valid(a) && Valid(b) && (rows_[a] & (1u << b)) != 0;
    }
    void Set(int a, int b, bool collide) {
        if (!Valid(a) || !Valid(b))
            return;
        if (collide) {
            rows_[a] |= 1u << b;
            rows_[b] |= 1u << a;
        } else {
            rows_[a] &= ~(1u << b);
            rows_[b] &= ~(1u << a);
        }
    }
    // The layers that collide with `layer`: the Bullet mask of its objects.
    std::uint32_t Row(int layer) const { return Valid(layer) ? rows_[layer] : 0u; }
    void SetAll(bool collide) { rows_.fill(collide ? ~0u : 0u); }

    bool operator==(const LayerCollisionMatrix& other) const = default;

private:
    static constexpr bool Valid(int layer) { return layer >= 0 && layer < kCount; }
    std::array<std::uint32_t, kCount> rows_;
};

}  // namespace engine
