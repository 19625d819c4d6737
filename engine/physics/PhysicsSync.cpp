// The body <-> transform sync around a step: teleports of moved transforms, pending moves, poses
// written back.

#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;
using bullet::Pose;
using bullet::ToBt;
using bullet::ToGlm;
using bullet::ToPose;

namespace {

// The per-step loops over the body table fetch the transforms and bodies of the entries this
// far ahead: with hundreds of fighters those are out of the caches, and the table says where
// they are long before each is needed.
constexpr std::size_t kPrefetchAhead = 8;

}  // namespace

void PhysicsWorld::Teleport(Rigidbody& rb, const glm::vec3& position, const glm::quat& rotation,
                            bool updateAabb) {
    btRigidBody* b = rb.body_;
    Pose object{position, rotation};
    btTransform w =
        ToBt(rb.frameIsIdentity_ ? object : object * Pose{rb.frameOffset_, rb.frameRotation_});
    b->setWorldTransform(w);
    b->setInterpolationWorldTransform(w);
    if (!rb.isKinematic_) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        b->activate();
    }
    BodySync& sync = impl_->sync[rb.index_];
    sync.syncedPosition = position;
    sync.syncedRotation = rotation;
    if (updateAabb)
        impl_->world.updateSingleAabb(b);
}

void PhysicsWorld::PushTransforms(bool forQuery) {
    // Layer changes are rare: look at every object's layer only when some layer changed.
    const std::uint64_t layerChanges = world().layerChanges();
    const bool checkLayers = layerChanges != impl_->layerChangesSeen;
    impl_->layerChangesSeen = layerChanges;
    auto& table = impl_->sync;
    auto push = [&](BodySync& sync) {
        btRigidBody* b = sync.body;
        if (b == nullptr)
            return;
        Rigidbody& rb = *sync.owner;
        if (checkLayers && rb.gameObject().layer() != rb.layer_)
            ApplyBodyFilter(rb);
        if (!forQuery)
            sync.velocityBeforeStep = ToGlm(b->getLinearVelocity());
        const Transform& t = *sync.transform;
        const std::uint64_t signature = t.worldVersion();
        if (signature == sync.signature)
            return;
        sync.signature = signature;
        const glm::vec3 scale = t.lossyScale();
        if (ScaleDiffers(scale, rb.syncedScale_)) {
            // New shape sizes; the rebuild places the body at the transform's pose.
            MarkBodyDirty(rb, true);
            return;
        }
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        if (!PoseDiffers(position, rotation, sync.syncedPosition, sync.syncedRotation))
            return;
        Teleport(rb, position, rotation, forQuery);
    };
    // The loop is split so that the entries with one ahead pay no bounds check for it.
    const std::size_t count = table.size();
    const std::size_t withAhead = count > kPrefetchAhead ? count - kPrefetchAhead : 0;
    std::size_t i = 0;
    for (; i < withAhead; ++i) {
        const BodySync& ahead = table[i + kPrefetchAhead];
        __builtin_prefetch(ahead.transform);  // its world version
        if (!forQuery && ahead.body != nullptr)
            __builtin_prefetch(&ahead.body->getLinearVelocity());
        push(table[i]);
    }
    for (; i < count; ++i) push(table[i]);
    for (std::size_t i = 0; i < standalone_.size(); ++i) {
        Collider& c = *standalone_[i];
        if (checkLayers && c.gameObject().layer() != c.layer_)
            ApplyColliderFilter(c);
        Transform& t = c.transform();
        const std::uint64_t signature = t.worldVersion();
        if (signature == c.signature_)
            continue;
        c.signature_ = signature;
        const glm::vec3 scale = t.lossyScale();
        if (ScaleDiffers(scale, c.syncedScale_)) {
            MarkColliderDirty(c);
            continue;
        }
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        if (!PoseDiffers(position, rotation, c.syncedPosition_, c.syncedRotation_))
            continue;
        c.syncedPosition_ = position;
        c.syncedRotation_ = rotation;
        c.object_->setWorldTransform(ToBt(position + rotation * (c.center_ * scale), rotation));
        impl_->world.updateSingleAabb(c.object_.get());
    }
    if (anyPending_)
        Flush();
}

void PhysicsWorld::ApplyMoves() {
    for (Rigidbody* rb : pendingMoves_) {
        rb->moveQueued_ = false;
        btRigidBody* b = rb->body_;
        if (b == nullptr)
            continue;
        const Pose frame{rb->frameOffset_, rb->frameRotation_};
        const Pose current = ToPose(b->getWorldTransform()) * frame.Inverse();
        const Pose target{rb->hasMovePosition_ ? rb->movePosition_ : current.position,
                          rb->hasMoveRotation_ ? rb->moveRotation_ : current.rotation};
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        const btTransform w = ToBt(target * frame);
        if (rb->isKinematic_) {
            // Bullet derives the kinematic velocity from the last transform to this one, so
            // the body sweeps there during the step and pushes what is in its way.
            b->setInterpolationWorldTransform(b->getWorldTransform());
            b->setWorldTransform(w);
            impl_->sync[rb->index_].kinematicMoved = true;
        } else {
            b->setWorldTransform(w);
            b->setInterpolationWorldTransform(w);
            b->activate();
        }
    }
    pendingMoves_.clear();
}

void PhysicsWorld::PullPoses() {
    auto& table = impl_->sync;
    auto pull = [](BodySync& sync) {
        btRigidBody* b = sync.body;
        if (b == nullptr)
            return;
        if (sync.kinematic) {
            if (!sync.kinematicMoved)
                return;
            sync.kinematicMoved = false;
        } else if (!b->isActive()) {
            if (sync.sleepPulled)
                return;
            sync.sleepPulled = true;
        } else {
            sync.sleepPulled = false;
        }
        Pose pose = ToPose(b->getWorldTransform());
        if (!sync.frameIsIdentity)
            pose = pose * Pose{sync.frameInverseOffset, sync.frameInverseRotation};
        Transform& t = *sync.transform;
        sync.signature = t.SetWorldPose(pose.position, pose.rotation);
        sync.syncedPosition = pose.position;
        sync.syncedRotation = pose.rotation;
    };
    const std::size_t count = table.size();
    const std::size_t withAhead = count > kPrefetchAhead ? count - kPrefetchAhead : 0;
    std::size_t i = 0;
    for (; i < withAhead; ++i) {
        // Both lines of the transform a pose goes into.
        const char* ahead = reinterpret_cast<const char*>(table[i + kPrefetchAhead].transform);
        __builtin_prefetch(ahead, 1);
        __builtin_prefetch(ahead + 64, 1);
        pull(table[i]);
    }
    for (; i < count; ++i) pull(table[i]);
}

}  // namespace engine
