#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/LayerMask.h"

namespace engine {

class World;
class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
    UseGlobal,  // PhysicsWorld::queriesHitTriggers (true unless changed)
    Ignore,
    Collide,
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    // Ray: from the origin to the point. Sphere cast: how far the centre travelled.
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for static colliders
    Transform* transform = nullptr;  // the body's transform, else the collider's
};

// Scene queries against the world's physics. They see bodies where the last step (or
// PhysicsWorld::SyncTransforms) left them; objects created or changed since are included. A
// layer mask selects colliders by their layer (a body's colliders use the body's layer),
// regardless of the collision matrix. A zero direction or a non-positive distance finds nothing.
class Physics {
public:
    // Everything but "Ignore Raycast" (layer 2).
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr std::uint32_t kAllLayers = ~0u;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Longer rays are cut here (precision).
    static constexpr float kMaxQueryDistance = 10000.0f;

    // First hit by distance. A ray that starts inside a collider does not hit that collider.
    static bool Raycast(World& world, const glm::vec3& origin, const glm::vec3& direction,
                        RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(World& world, const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first (one per collider); returns their count.
    static int RaycastAll(World& world, const glm::vec3& origin, const glm::vec3& direction,
                          std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
                          LayerMask mask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere; first hit by distance. Colliders the sphere already overlaps at the
    // origin are not reported (use OverlapSphere for those).
    static bool SphereCast(World& world, const glm::vec3& origin, float radius,
                           const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere (each once); returns their count.
    static int OverlapSphere(World& world, const glm::vec3& center, float radius,
                             std::vector<Collider*>& results, LayerMask mask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
