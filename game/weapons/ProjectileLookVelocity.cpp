/*
 * Turns a projectile to face the way it really moved, by comparing its position at each physics
 * step with the one stored a step earlier.
 */
#include "game/weapons/ProjectileLookVelocity.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/Projectile.h"

RAGMERGE_REGISTER_COMPONENT(ProjectileLookVelocity)

void ProjectileLookVelocity::Awake() {
    projectile = GetComponent<::Projectile>();
    SetEnabled(true);
}

void ProjectileLookVelocity::OnEnable() {
    if (engine::Rigidbody* body = projectile ? projectile->Rig() : nullptr)
        lastPos = body->transform().position();
}

void ProjectileLookVelocity::FixedUpdate() {
    engine::Rigidbody* body = projectile ? projectile->Rig() : nullptr;
    if (body == nullptr)
        return;
    const glm::vec3 position = body->position();
    const glm::vec3 moved = position - lastPos;
    // The length is squared: 0.3 units in a step (0.09) leaves the rotation alone, 0.4 (0.16)
    // turns it. This also keeps a zero vector out of LookRotation.
    if (!body->isKinematic() && glm::dot(moved, moved) > 0.1f)
        body->MoveRotation(engine::LookRotation(moved, glm::vec3(0.0f, 1.0f, 0.0f)));
    lastPos = position;
}
