/*
 * Answers ray, sphere-sweep and sphere-overlap queries by running Bullet's own tests and
 * translating what they strike into colliders and bodies. A query first rejects unusable numbers,
 * then flushes the PhysicsWorld, because Bullet can only find objects that have been built into
 * it. A filtering callback then decides which broadphase proxies take part and keeps the hits
 * together with the child index Bullet reports. PhysicsWorld::Identify turns the object and that
 * index back into a Collider and Rigidbody. Hit fractions run from 0 to 1 along the segment, so
 * multiplying by its clamped length gives distances.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

bool HitsTriggers(PhysicsWorld& physics, QueryTriggerInteraction q) {
    switch (q) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        default:
            return physics.queriesHitTriggers();
    }
}

// Layer mask against the object's layer bit (its filter group), not its collision row, so that
// layers that collide with nothing can still be queried. Group 0 means detection is off.
bool Accepts(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
    // Bullet keeps the collision object in the proxy's client pointer. PlaceBody and
    // BuildStandalone both set a user pointer, which Identify needs later, so an object without
    // one is skipped.
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == nullptr || object->getUserPointer() == nullptr)
        return false;
    // The group is one bit, 1 << layer. Layer 2 has group 4, and 4 & ~4 is 0, so the default
    // raycast mask skips it. The unsigned cast keeps layer 31, whose bit is the sign bit of the
    // int, an ordinary bit.
    if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0)
        return false;
    // Triggers are built with CF_NO_CONTACT_RESPONSE, so a missing contact response is what marks
    // them here.
    return triggers || object->hasContactResponse();
}

// Every query sees all filter groups and decides by Accepts; the callback kinds differ only in
// how they keep hits.
template <class Base>
struct Filtered : Base {
    template <class... Args>
    Filtered(std::uint32_t mask, bool triggers, Args&&... args)
        : Base(std::forward<Args>(args)...), mask(mask), triggers(triggers) {
        this->m_collisionFilterGroup = -1;
        this->m_collisionFilterMask = -1;
    }
    // Replaces Bullet's two-way group and mask test, which would also consult the object's
    // collision row.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(proxy, mask, triggers);
    }
    std::uint32_t mask;
    bool triggers;
};

struct RayCallback : Filtered<btCollisionWorld::ClosestRayResultCallback> {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : Filtered(mask, triggers, from, to) {}
    // For a compound, Bullet puts the child's index in m_triangleIndex; a lone convex shape has no
    // local info and gives -1. Results arrive only when they are no farther than the closest so
    // far, so the stored child belongs to the hit the base class keeps.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int child = -1;
};

struct AllRayCallback : Filtered<btCollisionWorld::AllHitsRayResultCallback> {
    AllRayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : Filtered(mask, triggers, from, to) {}
    // The base class appends to its own arrays in the same call, so children[i] describes the same
    // hit as m_collisionObjects[i]. Both must be appended for the same results.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        children.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorld);
    }
    btAlignedObjectArray<int> children;
};

struct SweepCallback : Filtered<btCollisionWorld::ClosestConvexResultCallback> {
    SweepCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : Filtered(mask, triggers, from, to) {}
    // Returning the unchanged closest fraction lets the sweep go on to later objects. Passing a
    // fraction of 0 to the base would make it the closest hit and hide everything ahead.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // Already overlapping at the start: not a hit of the sweep.
        if (r.m_hitFraction <= 0.0f)
            return m_closestHitFraction;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    int child = -1;
};

struct OverlapCallback : Filtered<btCollisionWorld::ContactResultCallback> {
    OverlapCallback(std::uint32_t mask, bool triggers, std::vector<Collider*>& out)
        : Filtered(mask, triggers), out(out) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int index) override {
        // A positive distance is a gap. Up to 0.0001 still counts as touching, so 0.00005 is kept
        // and 0.01 is dropped.
        if (cp.getDistance() > 1e-4f)
            return 0;
        Collider* collider;
        Rigidbody* body;
        PhysicsWorld::Identify(other->getCollisionObject(), index, collider, body);
        // One collider can yield several contact points, so it is added only if the list lacks it.
        if (collider != nullptr && std::find(out.begin(), out.end(), collider) == out.end())
            out.push_back(collider);
        return 0;
    }
    // Refers to the caller's vector, which must outlive the callback and be emptied beforehand.
    std::vector<Collider*>& out;
};

// A usable direction and length, or false.
bool Prepare(const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& length) {
    float len = glm::length(direction);
    // The negated comparison catches NaN as well as near-zero vectors. An infinite length is
    // refused too, since dividing by it could not give a unit vector.
    if (!(len > 1e-8f) || !std::isfinite(len))
        return false;
    if (!(maxDistance > 0.0f))
        return false;  // also rejects NaN
    unit = direction / len;
    // An infinite maxDistance becomes 10000 here, which keeps the segment's end computable.
    length = std::min(maxDistance, Physics::kMaxQueryDistance);
    return true;
}

// The segment a ray or sweep travels, with pending bodies and layer changes flushed first.
struct Segment {
    PhysicsWorld* physics;
    btVector3 from, to;
    // The clamped length, not the caller's maxDistance: with 10000, a hit fraction of 0.0025 means
    // 25 units.
    float length;
};

// On false the world has not been touched and the segment is not fully set, so callers must return
// at once.
bool BeginQuery(World& world, const glm::vec3& origin, const glm::vec3& direction,
                float maxDistance, Segment& segment) {
    glm::vec3 unit;
    if (!Prepare(direction, maxDistance, unit, segment.length))
        return false;
    segment.physics = &world.GetSystem<PhysicsWorld>();
    segment.physics->Flush();
    segment.from = ToBt(origin);
    segment.to = ToBt(origin + unit * segment.length);
    return true;
}

void Fill(RaycastHit& hit, const btCollisionObject* object, int child, const glm::vec3& point,
          const glm::vec3& normal, float distance) {
    // Must come first: the choice of transform below depends on the body found here.
    PhysicsWorld::Identify(object, child, hit.collider, hit.rigidbody);
    hit.point = point;
    // A zero normal is passed on as it is, because dividing by its length would give NaN.
    float n = glm::length(normal);
    hit.normal = n > 0.0f ? normal / n : normal;
    hit.distance = distance;
    hit.transform = hit.rigidbody  ? &hit.rigidbody->transform()
                    : hit.collider ? &hit.collider->transform()
                                   : nullptr;
}

}  // namespace

bool Physics::Raycast(World& world, const glm::vec3& origin, const glm::vec3& direction,
                      RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    Segment s;
    if (!BeginQuery(world, origin, direction, maxDistance, s))
        return false;
    RayCallback cb(s.from, s.to, mask.value, HitsTriggers(*s.physics, triggers));
    s.physics->bulletWorld().rayTest(s.from, s.to, cb);
    if (!cb.hasHit())
        return false;
    Fill(hit, cb.m_collisionObject, cb.child, ToGlm(cb.m_hitPointWorld), ToGlm(cb.m_hitNormalWorld),
         cb.m_closestHitFraction * s.length);
    // A struck object that resolves to no collider counts as a miss, although `hit` has been
    // written by then. On the earlier returns `hit` keeps the caller's values.
    return hit.collider != nullptr;
}

bool Physics::Raycast(World& world, const glm::vec3& origin, const glm::vec3& direction,
                      float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(world, origin, direction, hit, maxDistance, mask, triggers);
}

int Physics::RaycastAll(World& world, const glm::vec3& origin, const glm::vec3& direction,
                        std::vector<RaycastHit>& hits, float maxDistance, LayerMask mask,
                        QueryTriggerInteraction triggers) {
    // Cleared before the input checks, so a rejected query also leaves an empty list.
    hits.clear();
    Segment s;
    if (!BeginQuery(world, origin, direction, maxDistance, s))
        return 0;
    AllRayCallback cb(s.from, s.to, mask.value, HitsTriggers(*s.physics, triggers));
    s.physics->bulletWorld().rayTest(s.from, s.to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        RaycastHit hit;
        Fill(hit, cb.m_collisionObjects[i], cb.children[i], ToGlm(cb.m_hitPointWorld[i]),
             ToGlm(cb.m_hitNormalWorld[i]), cb.m_hitFractions[i] * s.length);
        if (hit.collider == nullptr)
            continue;
        // Keeps the nearest hit per collider. If one is reported at 7 and then at 4, the entry at
        // 7 is overwritten.
        auto same = std::find_if(hits.begin(), hits.end(),
                                 [&](const RaycastHit& h) { return h.collider == hit.collider; });
        if (same == hits.end())
            hits.push_back(hit);
        else if (hit.distance < same->distance)
            *same = hit;
    }
    // Bullet reports hits in no distance order, so sorting waits until duplicates are merged.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

bool Physics::SphereCast(World& world, const glm::vec3& origin, float radius,
                         const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                         LayerMask mask, QueryTriggerInteraction triggers) {
    // Needed before the clamp below: std::max(radius, 1e-4f) would hand a NaN radius straight
    // through.
    if (!std::isfinite(radius))
        return false;
    Segment s;
    if (!BeginQuery(world, origin, direction, maxDistance, s))
        return false;
    // A zero or negative radius becomes 0.0001, so the sweep acts almost like a ray instead of
    // failing.
    btSphereShape sphere(std::max(radius, 1e-4f));
    SweepCallback cb(s.from, s.to, mask.value, HitsTriggers(*s.physics, triggers));
    // Both ends share the identity rotation, so the sphere only translates.
    btTransform start(btQuaternion::getIdentity(), s.from), end(btQuaternion::getIdentity(), s.to);
    s.physics->bulletWorld().convexSweepTest(&sphere, start, end, cb);
    if (!cb.hasHit())
        return false;
    Fill(hit, cb.m_hitCollisionObject, cb.child, ToGlm(cb.m_hitPointWorld),
         ToGlm(cb.m_hitNormalWorld), cb.m_closestHitFraction * s.length);
    return hit.collider != nullptr;
}

int Physics::OverlapSphere(World& world, const glm::vec3& center, float radius,
                           std::vector<Collider*>& results, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    results.clear();
    // Unlike SphereCast, a radius of zero or less finds nothing.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x) ||
        !std::isfinite(center.y) || !std::isfinite(center.z))
        return 0;
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    physics.Flush();
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to the world, so it needs no removal and
    // other queries cannot see it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(mask.value, HitsTriggers(physics, triggers), results);
    physics.bulletWorld().contactTest(&probe, cb);
    return static_cast<int>(results.size());
}

}  // namespace engine
