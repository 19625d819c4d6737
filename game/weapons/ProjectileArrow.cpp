/*
 * Makes a projectile stick to the body it pushed and move with it. A hit that pushes a body
 * freezes the arrow and records its pose in that body's frame. Each physics step then rebuilds the
 * world pose from that record until the body is gone, and Push clears the targets for the next
 * flight.
 */
#include "game/weapons/ProjectileArrow.h"

#include "engine/core/GameObject.h"
#include "game/weapons/ProjectileDetector.h"

RAGMERGE_REGISTER_COMPONENT(ProjectileArrow)

void ProjectileArrow::ProcessResult(HurtResultEnum hurtResult, engine::Collider* target,
                                    const engine::RaycastHit& hit) {
    if (PushTarget(hurtResult, target, hit))
        AttachBody();
}

void ProjectileArrow::AttachBody() {
    if (!rig || !targetBody)
        return;
    rig->SetIsKinematic(true);
    rig->SetDetectCollisions(false);
    attachBody = targetBody.Get();
    const glm::quat inverse = glm::inverse(attachBody->rotation());
    // Undoing the body's rotation makes the pose relative: body at 90 degrees and arrow at 120
    // about the same axis store 30, so a body later at 100 puts the arrow at 130.
    connectRotation = inverse * rig->rotation();
    connectPoint = inverse * (rig->position() - attachBody->position());
}

void ProjectileArrow::FixedJointToAttachedBody() {
    if (!rig || !rig->isKinematic())
        return;
    if (attachBody && attachBody->gameObject().activeInHierarchy()) {
        const glm::quat rotation = attachBody->rotation();
        rig->MovePosition(attachBody->position() + rotation * connectPoint);
        rig->MoveRotation(rotation * connectRotation);
        rig->SetDetectCollisions(false);
        if (detector)
            detector->SetEnabled(false);
        return;
    }
    // Once the arrow is dynamic again the kinematic check above ends later calls, so the release
    // runs once per attachment.
    rig->SetIsKinematic(false);
    rig->SetDetectCollisions(true);
    if (detector)
        detector->SetEnabled(true);
}

void ProjectileArrow::Push() {
    Projectile::Push();
    if (rig)
        rig->SetDetectCollisions(true);
    targetCollider = nullptr;
    targetBody = nullptr;
    attachBody = nullptr;
}
