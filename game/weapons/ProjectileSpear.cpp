/*
 * Lets a projectile carry off the body it kills and still stick into something later. The first
 * kill makes the struck body a follower placed from the spear's pose; after that only a miss
 * attaches the spear itself. Each physics step updates the follower, then the spear's own
 * attachment, and Push releases both.
 */
#include "game/weapons/ProjectileSpear.h"

#include "engine/core/GameObject.h"
#include "game/weapons/ProjectileDetector.h"

RAGMERGE_REGISTER_COMPONENT(ProjectileSpear)

void ProjectileSpear::Fields(engine::FieldVisitor& v) {
    ProjectileArrow::Fields(v);
    FIELD(v, penetrationOffset);
}

void ProjectileSpear::ProcessResult(HurtResultEnum hurtResult, engine::Collider* target,
                                    const engine::RaycastHit& hit) {
    if (!PushTarget(hurtResult, target, hit))
        return;
    if (hasFollower) {
        // PushTarget has already replaced targetBody, so the spear attaches to the newly hit body;
        // the carried one is kept in followerBody.
        if (hurtResult == HurtResultEnum::miss)
            AttachBody();
        return;
    }
    if (hurtResult == HurtResultEnum::kill) {
        // Stays set until Push, even if the carried body disappears first, so a spear takes along
        // at most one body per flight.
        hasFollower = true;
        AttachFollowerBody();
        if (detector)
            detector->ChangeDetectLayer(0);
        return;
    }
    AttachBody();
}

void ProjectileSpear::AttachFollowerBody() {
    followerBody = targetBody.Get();
    if (!followerBody || !rig)
        return;
    followerBody->SetIsKinematic(true);
    const glm::vec3 position = rig->position();
    const glm::quat rotation = rig->rotation();
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::quat inverse = glm::inverse(rotation);
    followerConnectRotation = inverse * followerBody->rotation();
    // The offset is subtracted because the spear is about to move forward by it. With the spear at
    // z 0, the body at 0.5 and an offset of 1, -0.5 is stored; from the spear's new place at 1
    // that gives 0.5 again, so the body does not jump.
    followerConnectPoint =
        inverse * (followerBody->position() - position - forward * penetrationOffset);
    // A dynamic body's move keeps its velocity: the spear flies on from further along.
    rig->MovePosition(position + forward * penetrationOffset);
}

void ProjectileSpear::FixedJointForFollowerBody() {
    if (!followerBody || !rig)
        return;
    if (!followerBody->gameObject().activeInHierarchy()) {
        followerBody = nullptr;
        return;
    }
    const glm::quat rotation = rig->rotation();
    followerBody->MovePosition(rig->position() + rotation * followerConnectPoint);
    followerBody->MoveRotation(rotation * followerConnectRotation);
}

void ProjectileSpear::FixedJointStep() {
    FixedJointForFollowerBody();
    FixedJointToAttachedBody();
}

void ProjectileSpear::Push() {
    ProjectileArrow::Push();
    // Attaching made the body kinematic, so it has to be made dynamic again before the reference
    // is dropped.
    if (followerBody)
        followerBody->SetIsKinematic(false);
    followerBody = nullptr;
    hasFollower = false;
}
