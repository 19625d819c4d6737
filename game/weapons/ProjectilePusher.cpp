/*
 * Turns a hit into a push on the struck body. PushTarget stores the target, rejects friends and
 * colliders without a body, and lets AddHurtForce derive the force from the mover's velocity; its
 * result tells derived kinds whether to go on. Push drops the stored target so that it does not
 * carry over into the next flight.
 */
#include "game/weapons/ProjectilePusher.h"

#include "game/weapons/ProjectileMover.h"

RAGMERGE_REGISTER_COMPONENT(ProjectilePusher)

void ProjectilePusher::Fields(engine::FieldVisitor& v) {
    Projectile::Fields(v);
    FIELD(v, powerScaleOnKill);
    FIELD(v, forceMode);
}

void ProjectilePusher::SetTargetPhysics(engine::Collider* target) {
    targetCollider = target;
    targetBody = target ? target->attachedRigidbody() : nullptr;
}

void ProjectilePusher::AddHurtForce(const engine::RaycastHit& hit, bool isKill) {
    if (!targetBody)
        return;
    const glm::vec3 velocity = mover ? mover->GetVelocity() : glm::vec3(0.0f);
    const float scale = isKill ? powerScaleOnKill : 1.0f;
    // At velocity 20, mass 0.5 and a kill scale of 2, a kill pushes with 20 and another hit with
    // 10; without a mover the push is zero.
    targetBody->AddForceAtPosition(velocity * mass * scale, hit.point, forceMode);
}

bool ProjectilePusher::PushTarget(HurtResultEnum hurtResult, engine::Collider* target,
                                  const engine::RaycastHit& hit) {
    SetTargetPhysics(target);
    // The target is stored before this test, so targetBody is set even when a friend is turned
    // away.
    if (hurtResult == HurtResultEnum::friend_ || !targetBody)
        return false;
    AddHurtForce(hit, hurtResult == HurtResultEnum::kill);
    return true;
}

void ProjectilePusher::ProcessResult(HurtResultEnum hurtResult, engine::Collider* target,
                                     const engine::RaycastHit& hit) {
    PushTarget(hurtResult, target, hit);
}

void ProjectilePusher::Push() {
    Projectile::Push();
    targetCollider = nullptr;
    targetBody = nullptr;
}
