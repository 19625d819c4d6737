// Joints: their Bullet constraints, built once both bodies exist, and taken down with either.

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;
using bullet::Pose;
using bullet::ToBt;
using bullet::ToGlm;
using bullet::ToPose;

// Turns a joint into a Bullet constraint between two built bodies, or between one body and the
// fixed world, and takes it down again. Building returns false while a body it needs is missing,
// so the joint has to be tried again later. Both bodies list the joint while its constraint
// exists; teardown clears those entries, and detaching a body's joints also queues them for a
// rebuild.
bool PhysicsWorld::BuildJoint(Joint& j) {
    Rigidbody* a = j.body();
    if (a == nullptr || a->physics_ != this || a->body_ == nullptr)
        return false;
    Rigidbody* connected = j.connectedBody_.Get();
    if (connected == a)
        return false;
    if (connected != nullptr && (connected->physics_ != this || connected->body_ == nullptr))
        return false;
    btRigidBody& bodyB = connected ? *connected->body_ : btTypedConstraint::getFixedBody();

    const glm::vec3 scaleA = a->transform().lossyScale();
    const Pose inObject{j.anchor_ * scaleA, glm::normalize(glm::quat_cast(j.FrameBasis()))};
    const Pose frameOfA{a->frameOffset_, a->frameRotation_};
    // Bullet wants the frame relative to the body, not the object. With anchor y 1.5, scale 2,
    // frame offset y 1 and no rotation, the result is y 1.5 * 2 - 1 = 2.
    const Pose frameA = frameOfA.Inverse() * inObject;
    const Pose jointWorld = ToPose(a->body_->getWorldTransform()) * frameA;
    const Pose worldOfB = connected ? ToPose(bodyB.getWorldTransform()) : Pose{};
    const Pose frameOfB =
        connected ? Pose{connected->frameOffset_, connected->frameRotation_} : Pose{};
    const glm::vec3 scaleB = connected ? connected->transform().lossyScale() : glm::vec3(1.0f);
    auto safeDiv = [](glm::vec3 a, glm::vec3 b) {
        for (int i = 0; i < 3; ++i) a[i] = b[i] == 0.0f ? a[i] : a[i] / b[i];
        return a;
    };
    // The rest pose is taken once per connected body, so a rebuild keeps it instead of adopting
    // whatever drift the bodies have by then. It is stored without scale, which is multiplied back
    // in below.
    if (!j.restValid_ || j.restConnected_ != connected) {
        // The joint frame in the connected object's frame, as it is now.
        const Pose inB = (worldOfB * frameOfB.Inverse()).Inverse() * jointWorld;
        j.restPosition_ = safeDiv(inB.position, scaleB);
        j.restRotation_ = inB.rotation;
        if (!j.autoConfigureConnectedAnchor_)
            j.restPosition_ = j.connectedAnchor_;
        j.restConnected_ = connected;
        j.restValid_ = true;
    }
    const Pose frameB = frameOfB.Inverse() * Pose{j.restPosition_ * scaleB, j.restRotation_};
    std::unique_ptr<btTypedConstraint> constraint =
        j.CreateConstraint(*a->body_, bodyB, ToBt(frameA), ToBt(frameB));
    if (constraint == nullptr)
        return false;
    impl_->world.addConstraint(constraint.get(), !j.enableCollision_);
    j.constraint_ = std::move(constraint);
    // Teardown uses these, as connectedBody_ may name another body by then.
    j.builtBody_ = a;
    j.builtConnected_ = connected;
    a->joints_.push_back(&j);
    if (connected != nullptr)
        connected->joints_.push_back(&j);
    a->body_->activate();
    if (connected != nullptr)
        bodyB.activate();
    return true;
}

void PhysicsWorld::DestroyJointConstraint(Joint& j) {
    if (j.constraint_ == nullptr)
        return;
    // The world holds only a raw pointer, so the constraint must leave it before reset() frees it.
    impl_->world.removeConstraint(j.constraint_.get());
    if (j.builtBody_ != nullptr) {
        EraseValue(j.builtBody_->joints_, &j);
        if (j.builtBody_->body_ != nullptr)
            j.builtBody_->body_->activate();
    }
    if (j.builtConnected_ != nullptr) {
        EraseValue(j.builtConnected_->joints_, &j);
        if (j.builtConnected_->body_ != nullptr)
            j.builtConnected_->body_->activate();
    }
    j.constraint_.reset();
    j.builtBody_ = j.builtConnected_ = nullptr;
}

void PhysicsWorld::DetachJointsOf(Rigidbody& rb) {
    // Each teardown erases the joint from this list, which is what ends the loop.
    while (!rb.joints_.empty()) {
        Joint& j = *rb.joints_.back();
        DestroyJointConstraint(j);
        MarkJointDirty(j);
    }
}

}  // namespace engine
