#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The six planes of a view volume, normals pointing inwards, taken from a view-projection
// matrix (GL clip cube). Box tests are conservative: a box that touches the volume counts as in.
struct Frustum {
    std::array<glm::vec4, 6> planes{};

    static Frustum FromViewProjection(const glm::mat4& viewProjection);
    // An axis-aligned box given by its centre and half extents.
    bool IntersectsBox(const glm::vec3& centre, const glm::vec3& halfExtents) const;
};

// A mesh's local bounds carried through a model matrix: the world axis-aligned box around it.
void WorldBox(const glm::mat4& model, const glm::vec3& localMin, const glm::vec3& localMax,
              glm::vec3& centre, glm::vec3& halfExtents);

}  // namespace engine
