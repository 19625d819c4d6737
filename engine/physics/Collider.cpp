/*
 * Keeps a collider registered with PhysicsWorld while it is enabled and passes its edits on.
 * OnEnable registers it, and OnDisable or the destructor removes it. A non-null physics_ marks it
 * as registered; while it is null the setters just store their value.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

RAGMERGE_REGISTER_ABSTRACT(Collider)

Collider::Collider() = default;

Collider::~Collider() {
    if (physics_ != nullptr)
        physics_->RemoveCollider(*this);
}

void Collider::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    Field(v, "isTrigger", isTrigger_);
    Field(v, "center", center_);
    Field(v, "friction", friction_);
    Field(v, "bounciness", bounciness_);
}

void Collider::SetIsTrigger(bool isTrigger) {
    // Setting the same value again must not cost a rebuild.
    if (isTrigger_ == isTrigger)
        return;
    isTrigger_ = isTrigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Pending changes go in first, because owner_ is assigned by PhysicsWorld and could otherwise
    // lag behind recent edits.
    if (physics_ != nullptr)
        physics_->Flush();
    return owner_;
}

void Collider::OnEnable() {
    world().GetSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (physics_ != nullptr)
        physics_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (physics_ != nullptr)
        physics_->MarkColliderDirty(*this);
}

}  // namespace engine
