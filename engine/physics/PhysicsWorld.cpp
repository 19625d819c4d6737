// The world's Bullet simulation: set-up, settings and the order of one step.

#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "engine/core/LayerFile.h"
#include "engine/core/World.h"
#include "engine/physics/BulletBlocks.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;
using bullet::ToBt;

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) {
    // Bullet's blocks come from the engine's free lists (installed when the program starts).
    static_cast<void>(bullet_blocks::Installed());
    impl_->world.setGravity(ToBt(gravity_));
    // One solver group for all bodies: Bullet otherwise scans every constraint once per island,
    // which grows with the square of the number of fighters.
    impl_->world.getSimulationIslandManager()->setSplitIslands(false);
    // The world read the content's layer file once, names and all.
    if (const LayerFile* layers = world.layerFile())
        SetCollisionMatrix(MatrixOf(*layers));
}

PhysicsWorld::~PhysicsWorld() {
    for (Joint* j : joints_) {
        DestroyJointConstraint(*j);
        j->physics_ = nullptr;
        j->queued_ = false;
    }
    for (Collider* c : colliders_) {
        if (c->standalone_)
            DestroyStandalone(*c);
        c->physics_ = nullptr;
        c->owner_ = nullptr;
        c->queued_ = false;
    }
    for (Rigidbody* rb : bodies_) {
        DestroyBulletBody(*rb);
        rb->physics_ = nullptr;
        rb->queued_ = false;
        rb->moveQueued_ = false;
        rb->shapeColliders_.clear();
        rb->joints_.clear();
    }
    for (Collider* c : colliders_) ReleaseShape(*c);
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return impl_->world;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(ToBt(gravity));
    for (Rigidbody* rb : bodies_) {
        if (rb->body_ != nullptr && !rb->useGravity_)
            rb->body_->setGravity(btVector3(0, 0, 0));
        if (rb->body_ != nullptr)
            rb->body_->activate();
    }
}

int PhysicsWorld::solverIterations() const {
    return impl_->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    impl_->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}

float PhysicsWorld::jointErp() const {
    return impl_->world.getSolverInfo().m_erp;
}

void PhysicsWorld::SetJointErp(float erp) {
    impl_->world.getSolverInfo().m_erp = std::clamp(erp, 0.0f, 1.0f);
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    Flush();
    PushTransforms(false);
    ApplyMoves();
    if (fixedDeltaTime > 0.0f)
        impl_->world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    PullPoses();
    ReportContacts();
}

void PhysicsWorld::SyncTransforms() {
    Flush();
    PushTransforms(true);
}

}  // namespace engine
