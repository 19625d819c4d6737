#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// What OnCollisionEnter hands to one side of a newly touching pair. Everything is seen from the
// receiving side: `collider`, `rigidbody` and `gameObject` are the other side's.
struct Collision {
    // The other side's collider (for a compound body, the child that touched first).
    Collider* collider = nullptr;
    // The other side's body; null for a static collider.
    Rigidbody* rigidbody = nullptr;
    // The other body's object, or the other collider's object when it has no body.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The receiving side's own collider.
    Collider* thisCollider = nullptr;
    // First contact point (world), and its normal pointing from the other side towards this one.
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    // Other body's velocity minus this body's, both as they were before the step that made the
    // contact (static colliders count as still).
    glm::vec3 relativeVelocity{0.0f};
    // Impulse the solver applied at the first point during that step (N·s, along the normal).
    float impulse = 0.0f;
};

}  // namespace engine
