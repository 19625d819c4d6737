#pragma once

#include <glm/glm.hpp>

// Curve formulas for projectile flight.
class MathHelper {
public:
    // (1 - t)² from + 2 (1 - t) t handle + t² to; `time` is not clamped.
    static glm::vec3 QuadraticBezierCurve(const glm::vec3& from, const glm::vec3& to,
                                          const glm::vec3& handle, float time);
    // Straight from `start` to `end` (t clamped to [0, 1]) plus a bump of `height` at t = 0.5;
    // the bump uses the unclamped t.
    static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);
};
