/*
 * Turns a view-projection matrix into six inward planes and tests world boxes against them.
 * WorldBox supplies such boxes from local mesh bounds.
 */
#include "engine/render/Frustum.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
    // Rows of the matrix; each plane is row 3 plus or minus row 0, 1 or 2.
    glm::vec4 row[4];
    for (int r = 0; r < 4; ++r) row[r] = {m[0][r], m[1][r], m[2][r], m[3][r]};
    Frustum f;
    f.planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    // Scaling each normal to length 1 makes the plane equation a distance in world units.
    for (glm::vec4& p : f.planes) {
        float len = glm::length(glm::vec3(p));
        if (len > 0.0f)
            p /= len;
    }
    return f;
}

bool Frustum::IntersectsBox(const glm::vec3& centre, const glm::vec3& halfExtents) const {
    for (const glm::vec4& p : planes) {
        glm::vec3 n(p);
        // How far the box extends along the normal. Only if even its nearest corner is outside one
        // plane is the box rejected.
        float reach = glm::dot(glm::abs(n), halfExtents);
        if (glm::dot(n, centre) + p.w + reach < 0.0f)
            return false;
    }
    return true;
}

void WorldBox(const glm::mat4& model, const glm::vec3& localMin, const glm::vec3& localMax,
              glm::vec3& centre, glm::vec3& halfExtents) {
    glm::vec3 c = (localMin + localMax) * 0.5f, h = (localMax - localMin) * 0.5f;
    centre = glm::vec3(model * glm::vec4(c, 1.0f));
    glm::mat3 a(model);
    // Absolute axes add up the reach of each side: half extents of 0.5 turned 45 degrees about Y
    // become about 0.707 in X and Z.
    for (int i = 0; i < 3; ++i) a[i] = glm::abs(a[i]);
    halfExtents = a * h;
}

}  // namespace engine
