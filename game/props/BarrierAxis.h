#pragma once

#include <glm/glm.hpp>

namespace Orlath::BarrierTransitions {

// The local unit vector a barrier axis stands for: y up, x right, z forward.
inline glm::vec3 AxisVector(int axis) {
    switch (axis) {
        case 1:
            return {1.0f, 0.0f, 0.0f};
        case 2:
            return {0.0f, 0.0f, 1.0f};
        default:
            return {0.0f, 1.0f, 0.0f};
    }
}

}  // namespace Orlath::BarrierTransitions
