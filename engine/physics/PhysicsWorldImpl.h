#pragma once

// Shared by the PhysicsWorld files only: the Bullet objects behind one PhysicsWorld, its reused
// buffers, and small helpers of the body <-> transform sync.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactFilteringSolver.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;

namespace physics_detail {

// btCollisionObject user index: what the user pointer is.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s

inline int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) ++depth;
    return depth;
}

// Tolerant of the round trip through local values.
inline bool PoseDiffers(const glm::vec3& p, const glm::quat& q, const glm::vec3& p0,
                        const glm::quat& q0) {
    glm::vec3 d = p - p0;
    float tolerance = 1e-5f * (1.0f + glm::length(p0));
    if (glm::dot(d, d) > tolerance * tolerance)
        return true;
    glm::quat qa = glm::dot(q, q0) < 0.0f ? -q : q;
    glm::quat dq = qa - q0;
    return dq.x * dq.x + dq.y * dq.y + dq.z * dq.z + dq.w * dq.w > 1e-10f;
}

inline bool ScaleDiffers(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z}) >
           1e-5f * (1.0f + std::max({std::abs(b.x), std::abs(b.y), std::abs(b.z)}));
}

// Bullet damping d such that (1 - d)^dt = 1 / (1 + drag·dt).
inline float DampingFor(float drag, float dt) {
    if (!(drag > 0.0f) || !(dt > 0.0f))
        return 0.0f;
    float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

inline bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* p = go.transform().parent(); p != nullptr; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

// One body's state of the body <-> transform sync, kept in a dense table beside the body list
// (same slots) so that the per-step loops read one array instead of every component.
struct BodySync {
    Rigidbody* owner = nullptr;
    Transform* transform = nullptr;
    btRigidBody* body = nullptr;     // null until built
    std::uint64_t signature = 0;     // the transform's world version at the last sync
    glm::vec3 syncedPosition{0.0f};  // object pose at the last sync
    glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 frameInverseOffset{0.0f};  // the object frame in the body frame
    glm::quat frameInverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocityBeforeStep{0.0f};
    bool frameIsIdentity = true;
    bool kinematic = false;
    bool kinematicMoved = false;  // pose to write back after this step
    bool sleepPulled = false;     // pose written once since falling asleep
};

}  // namespace physics_detail

struct PhysicsWorld::PairKey {
    const btCollisionObject* a;
    const btCollisionObject* b;
    bool operator<(const PairKey& o) const { return a < o.a || (a == o.a && b < o.b); }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

struct PhysicsWorld::Impl {
    struct Event {
        PairKey key;
        const btCollisionObject* objects[2];
        int child[2];
        glm::vec3 point;
        glm::vec3 normal;  // from objects[1] towards objects[0]
        float impulse;
    };
    struct Side {
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
        bool trigger = false;
        glm::vec3 velocity{0.0f};
    };
    struct Delivery {
        Side sides[2];
        glm::vec3 point;
        glm::vec3 normal;
        float impulse;
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    ContactFilteringSolver solver;
    DynamicsWorld world;
    btEmptyShape emptyShape;

    std::vector<PairKey> touching;  // sorted
    std::vector<PairKey> nextTouching;
    // Per entry of `touching`: still touching after this step; and the pairs new to it. The next
    // list is the two merged: sorting only what is new costs far less than sorting it all.
    std::vector<char> stillTouching;
    std::vector<PairKey> newlyTouching;
    std::vector<Event> events;
    std::vector<Delivery> deliveries;
    std::vector<Collider*> standaloneToBuild;
    std::vector<Rigidbody*> movedThisStep;
    std::vector<Joint*> jointScratch;
    std::vector<Collider*> colliderScratch;
    // Reused by SortBodies and BuildBody so that pooled bodies coming and going allocate nothing.
    std::vector<Rigidbody*> sortScratch;
    std::vector<std::size_t> depthStarts;
    struct Part {
        Collider* collider;
        bullet::Pose local;
        float volume;
    };
    std::vector<Part> parts;
    std::vector<physics_detail::BodySync> sync;  // same slots as bodies_
    std::vector<physics_detail::BodySync> syncScratch;
    // One Bullet shape per distinct size, shared by every collider of that size: pooled objects
    // coming back find theirs still there.
    struct SharedShape {
        ShapeKey key;
        std::unique_ptr<btCollisionShape> shape;
        int users = 0;
    };
    std::vector<SharedShape> shapes;
    std::uint64_t layerChangesSeen = 0;

    Impl() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {}
};

}  // namespace engine
