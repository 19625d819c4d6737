/*
 * Evaluates points on two flight curves, without keeping any state.
 */
#include "game/weapons/MathHelper.h"

#include <algorithm>

glm::vec3 MathHelper::QuadraticBezierCurve(const glm::vec3& from, const glm::vec3& to,
                                           const glm::vec3& handle, float time) {
    const float u = 1.0f - time;
    return u * u * from + 2.0f * u * time * handle + time * time * to;
}

glm::vec3 MathHelper::Parabola(const glm::vec3& start, const glm::vec3& end, float height,
                               float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    glm::vec3 p = start + (end - start) * c;
    // The bump is 4ht(1 - t): for height 2 it is 1.5 at t = 0.25, 2 at 0.5 and 0 at 1. Past 1 it
    // turns negative.
    p.y = start.y + (end.y - start.y) * c + height * 4.0f * t - height * 4.0f * t * t;
    return p;
}
