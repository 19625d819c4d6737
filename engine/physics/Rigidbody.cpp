/*
 * Keeps a rigid body's settings and passes the game's calls on to its Bullet body. Settings such
 * as mass or drag are stored in fields and marked dirty for PhysicsWorld to apply, while
 * velocities, forces and torques go straight to the Bullet body. Those calls reach it through
 * LiveBody(), which first builds a body still waiting; when there is none, they fall back on
 * pending velocities or the transform. MovePosition and MoveRotation only record a target and
 * queue it for the next step.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

RAGMERGE_REGISTER_COMPONENT(Rigidbody)

Rigidbody::Rigidbody() = default;

// Unregistering comes first, while the fields PhysicsWorld works on still exist. The kept memory
// holds no live body, so it goes back through Bullet's own operator delete without running a
// destructor.
Rigidbody::~Rigidbody() {
    if (physics_ != nullptr)
        physics_->RemoveBody(*this);
    if (bodyMemory_ != nullptr)
        btRigidBody::operator delete(bodyMemory_);
}

void Rigidbody::Fields(FieldVisitor& v) {
    Component::Fields(v);
    // The ranges reach only the visitor; SetMass, SetDrag and SetAngularDrag store whatever they
    // are given.
    v.Visit("mass", mass_, FieldRange{1e-3, 1e5});
    v.Visit("drag", drag_, FieldRange{0, 1e4});
    v.Visit("angularDrag", angularDrag_, FieldRange{0, 1e4});
    Field(v, "useGravity", useGravity_);
    Field(v, "isKinematic", isKinematic_);
    Field(v, "detectCollisions", detectCollisions_);
    Field(v, "constraints", constraints_);
    Field(v, "collisionDetectionMode", collisionDetectionMode_);
}

void Rigidbody::OnEnable() {
    world().GetSystem<PhysicsWorld>().AddBody(*this);
}

// The pointer is null when the PhysicsWorld was destroyed first, since its destructor clears it in
// every registered body.
void Rigidbody::OnDisable() {
    if (physics_ != nullptr)
        physics_->RemoveBody(*this);
}

// Although const, this may flush everything pending in the world, so a call made right after
// enabling already finds a body. An existing body is returned without a flush, and settings still
// queued are not in it yet.
btRigidBody* Rigidbody::LiveBody() const {
    if (body_ == nullptr && physics_ != nullptr)
        physics_->Flush();
    return body_;
}

// Passing false says that the shape is unchanged. An unregistered body needs no mark, as its
// fields are simply read when it is built.
void Rigidbody::MarkDirty() {
    if (physics_ != nullptr)
        physics_->MarkBodyDirty(*this, false);
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    MarkDirty();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    MarkDirty();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = angularDrag;
    MarkDirty();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity)
        return;
    useGravity_ = useGravity;
    MarkDirty();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (isKinematic_ == isKinematic)
        return;
    isKinematic_ = isKinematic;
    // DirectBody() switches to or from null with this flag, so callers that kept its result must
    // see a new version at once, before any flush.
    if (physics_ != nullptr)
        ++physics_->bodiesVersion_;
    MarkDirty();
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (detectCollisions_ == detect)
        return;
    detectCollisions_ = detect;
    MarkDirty();
}

void Rigidbody::SetConstraints(int constraints) {
    constraints_ = constraints;
    MarkDirty();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetectionMode_ = mode;
    MarkDirty();
}

glm::vec3 Rigidbody::velocity() const {
    btRigidBody* b = LiveBody();
    return b ? ToGlm(b->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (btRigidBody* b = LiveBody()) {
        if (isKinematic_)
            return;
        b->setLinearVelocity(ToBt(v));
        // A sleeping body is not integrated, so without waking it the new velocity would have no
        // effect.
        b->activate();
    } else {
        pendingVelocity_ = v;
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = LiveBody();
    return b ? ToGlm(b->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (btRigidBody* b = LiveBody()) {
        if (isKinematic_)
            return;
        b->setAngularVelocity(ToBt(w));
        b->activate();
    } else {
        pendingAngularVelocity_ = w;
    }
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    btRigidBody* b = LiveBody();
    if (b == nullptr)
        return pendingVelocity_;
    // Bullet wants the point relative to the centre of mass and returns v + w × r: v (1,0,0), w
    // (0,2,0) and r (0,0,1) give (3,0,0).
    return ToGlm(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* b = LiveBody();
    if (b == nullptr) {
        if (mode == ForceMode::VelocityChange)
            pendingVelocity_ += force;
        // Without a body the impulse becomes a velocity here: 10 N·s on 2 kg adds 5 m/s. The floor
        // prevents a division by zero.
        if (mode == ForceMode::Impulse)
            pendingVelocity_ += force / std::max(mass_, 1e-4f);
        return;
    }
    if (isKinematic_)
        return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet multiplies by the inverse mass again when it integrates, so mass cancels out:
            // 3 m/s² at inverse mass 0.5 is a force of 6.
            b->applyCentralForce(f / b->getInvMass());
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses the linear factor that Bullet applies to forces and
            // impulses, so it is multiplied in here; an axis with factor 0 keeps its velocity.
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
    b->activate();
}

// Neither flushes nor tests for kinematic: the caller must hold a DirectBody() that is still
// current.
void Rigidbody::AddVelocityChange(btRigidBody& body, const glm::vec3& velocity) {
    body.setLinearVelocity(body.getLinearVelocity() + ToBt(velocity) * body.getLinearFactor());
    body.activate();
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                   ForceMode mode) {
    btRigidBody* b = LiveBody();
    // With no body there is no centre of mass to measure from, so only the linear part is kept, by
    // AddForce's rules.
    if (b == nullptr) {
        AddForce(force, mode);
        return;
    }
    if (isKinematic_)
        return;
    const btVector3 f = ToBt(force);
    const btVector3 r = ToBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, r);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f / b->getInvMass(), r);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, r);
            break;
        case ForceMode::VelocityChange:
            // The linear change is exactly the given velocity, while the spin comes from r × (mass
            // · velocity) through the inertia tensor.
            b->applyImpulse(f / b->getInvMass(), r);
            break;
    }
    b->activate();
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* b = LiveBody();
    if (b == nullptr) {
        // Only a velocity change can be kept: turning the other modes into spin needs the inertia
        // that the Bullet body holds.
        if (mode == ForceMode::VelocityChange)
            pendingAngularVelocity_ += torque;
        return;
    }
    if (isKinematic_)
        return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        // Takes effect immediately instead of being gathered for the step: 10 rad/s² with a 0.02 s
        // step adds 0.2 rad/s.
        case ForceMode::Acceleration:
            // Same as a torque of I·a over the coming step, without inverting the tensor.
            b->setAngularVelocity(b->getAngularVelocity() +
                                  t * world().time().fixedDeltaTime * b->getAngularFactor());
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate();
}

// A later call before the step replaces the target. Position and rotation have separate flags, so
// either can be moved alone.
void Rigidbody::MovePosition(const glm::vec3& position) {
    movePosition_ = position;
    hasMovePosition_ = true;
    if (physics_ != nullptr)
        physics_->QueueMove(*this);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
    if (physics_ != nullptr)
        physics_->QueueMove(*this);
}

glm::vec3 Rigidbody::position() const {
    btRigidBody* b = LiveBody();
    if (b == nullptr)
        return transform().position();
    const btTransform& t = b->getWorldTransform();
    if (frameIsIdentity_)
        return ToGlm(t.getOrigin());
    // The body's pose is object pose * frame, so the inverse frame recovers the object: with
    // offset (0,1,0) and no rotation, a body at (5,3,0) means an object at (5,2,0).
    bullet::Pose frame{frameOffset_, frameRotation_};
    return (bullet::ToPose(t) * frame.Inverse()).position;
}

glm::quat Rigidbody::rotation() const {
    btRigidBody* b = LiveBody();
    if (b == nullptr)
        return transform().rotation();
    glm::quat r = ToGlm(b->getWorldTransform().getRotation());
    return frameIsIdentity_ ? r : r * glm::inverse(frameRotation_);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    btRigidBody* b = LiveBody();
    if (b == nullptr)
        return transform().TransformPoint(frameOffset_);
    return ToGlm(b->getCenterOfMassPosition());
}

glm::vec3 Rigidbody::centerOfMass() const {
    // Called only for its flush, so that the offset belongs to a built body.
    LiveBody();
    return frameOffset_;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = LiveBody())
        b->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* b = LiveBody();
    // Bodies barred from deactivation would ignore the sleeping state, so they return before their
    // velocities are cleared.
    if (b == nullptr || isKinematic_ || b->getActivationState() == DISABLE_DEACTIVATION)
        return;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = LiveBody();
    return b != nullptr && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
