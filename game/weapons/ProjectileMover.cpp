/*
 * Launches a rigidbody at a point and keeps it facing along its velocity. SetTarget uses the speed
 * and position of that moment, so both have to be set before it; Move afterwards changes only the
 * rotation.
 */
#include "game/weapons/ProjectileMover.h"

#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

RAGMERGE_REGISTER_COMPONENT(ProjectileMover)

void ProjectileMover::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, rig);
    FIELD_RANGE(v, speed, 0.0, 1e4);
}

glm::vec3 ProjectileMover::GetVelocity() const {
    return rig ? rig->velocity() : glm::vec3(0.0f);
}

void ProjectileMover::SetPosition(const glm::vec3& pos) {
    if (rig)
        rig->transform().SetPosition(pos);
}

void ProjectileMover::SetTarget(const glm::vec3& newTarget) {
    target = newTarget;
    if (!rig)
        return;
    const glm::vec3 d = newTarget - rig->position();
    const float length = glm::length(d);
    // With speed 10 and a target 4 units ahead on z the velocity is (0, 0, 10). A target at the
    // body's own position gives no direction, so the body is left at rest instead of dividing by
    // zero.
    rig->SetVelocity(length > 1e-6f ? d / length * speed : glm::vec3(0.0f));
}

void ProjectileMover::Move() {
    if (!rig || rig->isKinematic())
        return;
    const glm::vec3 v = rig->velocity();
    if (glm::dot(v, v) > 0.1f)
        FaceAlong(v);
}

void ProjectileMover::Stop(HurtResultEnum) {
    SetEnabled(false);
}

void ProjectileMover::FaceAlong(const glm::vec3& direction) {
    rig->MoveRotation(engine::LookRotation(direction, glm::vec3(0.0f, 1.0f, 0.0f)));
}
