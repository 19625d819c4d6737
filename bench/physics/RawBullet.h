#pragma once

// The engine's Bullet settings, for raw-Bullet sides of benchmarks that compare like with like:
// one solver group (split islands off) with the engine's own solver (it drops pairs of sleeping
// bodies and contacts without response), sleeping at 0.1 / 0.1 with no delay, drag as Bullet
// damping for the fixed step, and the layer table's groups for fighters and the ground.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/ContactFilteringSolver.h"

namespace bench {

// Fighters = 8, Ground = 11; UI (5), DeadFighters (9) and Selectable (13) do not meet fighters,
// UI and Selectable do not meet the ground (content/layers.json).
constexpr int kFighterGroup = 1 << 8;
constexpr int kGroundGroup = 1 << 11;
constexpr int kFighterMask = ~((1 << 5) | (1 << 9) | (1 << 13));
constexpr int kGroundMask = ~((1 << 5) | (1 << 13));

// Bullet damping d with (1 - d)^dt = 1 / (1 + drag * dt), as the engine converts drag.
inline float DampingFor(float drag, float dt) {
    if (!(drag > 0.0f))
        return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// A dynamics world set up as the engine sets up its own, with a static ground box of
// 200 x 1 x 200 (friction 0.8) whose top is at y = 0 around `groundCentre`.
class RawWorld {
public:
    explicit RawWorld(const btVector3& groundCentre, int iterations = 10)
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          groundShape_(btVector3(100, 0.5f, 100)) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.getSolverInfo().m_numIterations = iterations;
        world_.getSimulationIslandManager()->setSplitIslands(false);
        ground_.setCollisionShape(&groundShape_);
        btTransform t;
        t.setIdentity();
        t.setOrigin(groundCentre + btVector3(0, -0.5f, 0));
        ground_.setWorldTransform(t);
        ground_.setInterpolationWorldTransform(t);
        ground_.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        ground_.setActivationState(ISLAND_SLEEPING);
        ground_.setFriction(0.8f);
        ground_.setRestitution(0.0f);
        world_.addCollisionObject(&ground_, kGroundGroup, kGroundMask);
    }
    ~RawWorld() {
        Remove();
        world_.removeCollisionObject(&ground_);
    }

    btDiscreteDynamicsWorld& world() { return world_; }
    btCollisionDispatcher& dispatcher() { return dispatcher_; }

    // A dynamic body configured as the engine configures one, added to the world.
    btRigidBody* AddBody(btCollisionShape* shape, float mass, const btVector3& position,
                         float linearDamping, float angularDamping, float friction) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(position);
        auto body = std::make_unique<btRigidBody>(info);
        btRigidBody* b = body.get();
        b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0.0f);
        b->setSleepingThresholds(0.1f, 0.1f);
        b->setDamping(linearDamping, angularDamping);
        b->setCcdMotionThreshold(0.0f);
        b->setFriction(friction);
        b->setRestitution(0.0f);
        world_.addRigidBody(b, kFighterGroup, kFighterMask);
        bodies_.push_back(std::move(body));
        return b;
    }
    void AddConstraint(std::unique_ptr<btTypedConstraint> constraint) {
        world_.addConstraint(constraint.get(), true);
        constraints_.push_back(std::move(constraint));
    }
    btCollisionShape* Keep(btCollisionShape* shape) {
        shapes_.emplace_back(shape);
        return shape;
    }
    void Remove() {
        for (auto& c : constraints_) world_.removeConstraint(c.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        constraints_.clear();
        bodies_.clear();
    }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    engine::ContactFilteringSolver solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape groundShape_;
    btCollisionObject ground_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
};

}  // namespace bench
