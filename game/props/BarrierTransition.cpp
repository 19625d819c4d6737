/*
 * Decides when a barrier starts and how its target is moved. Start() lets the subclass prepare
 * through BeforeStart(), then either launches or waits for the activator's event. Subclasses move
 * the target through MoveTargetTo() and RotateTargetTo(), which choose between the body and the
 * transform on every call.
 */
#include "game/props/BarrierTransition.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace Orlath::BarrierTransitions {

namespace {

engine::Rigidbody* KinematicBody(engine::Transform& target) {
    auto* body = target.gameObject().GetComponent<engine::Rigidbody>();
    return body != nullptr && body->isKinematic() && body->enabled() ? body : nullptr;
}

}  // namespace

void BarrierTransition::VisitShared(engine::FieldVisitor& v) {
    FIELD(v, _transitionObject);
    FIELD(v, _useActivator);
    FIELD(v, _activator);
}

engine::Transform& BarrierTransition::Target() {
    return _transitionObject ? *_transitionObject : transform();
}

void BarrierTransition::Start() {
    BeforeStart();
    // Both are needed to wait; with the flag set but no activator, the barrier launches at once.
    if (_activator && _useActivator) {
        activated_ = _activator->onTriggered.Connect(this, &BarrierTransition::OnActivated);
        return;
    }
    Launch();
}

void BarrierTransition::OnActivated() {
    Launch();
}

void BarrierTransition::MoveTargetTo(const glm::vec3& worldPosition) {
    engine::Transform& target = Target();
    if (engine::Rigidbody* body = KinematicBody(target))
        body->MovePosition(worldPosition);
    else
        target.SetPosition(worldPosition);
}

void BarrierTransition::RotateTargetTo(const glm::quat& localRotation) {
    engine::Transform& target = Target();
    engine::Rigidbody* body = KinematicBody(target);
    if (body == nullptr) {
        target.SetLocalRotation(localRotation);
        return;
    }
    const engine::Transform* parent = target.parent();
    // The body takes a world rotation while callers pass a local one: a parent turned 90 degrees
    // about y and a local 10 give 100.
    body->MoveRotation(parent ? parent->rotation() * localRotation : localRotation);
}

}  // namespace Orlath::BarrierTransitions
