/*
 * Flies a body along an arc worked out in advance. SetTarget samples the curve and turns gravity
 * off, and Move steers at the current point, going on to the next when close. When the points run
 * out, or a hit arrives through OnHit, Stop restores gravity and the base class's flight takes
 * over. The flag moveByTrajectory selects between the two modes, for steering and for the velocity
 * reported to others.
 */
#include "game/weapons/ProjectileTrajectoryMover.h"

#include "engine/core/Transform.h"
#include "game/weapons/MathHelper.h"
#include "game/weapons/Projectile.h"

RAGMERGE_REGISTER_COMPONENT(ProjectileTrajectoryMover)

void ProjectileTrajectoryMover::Fields(engine::FieldVisitor& v) {
    ProjectileMover::Fields(v);
    FIELD(v, trajectoryHeightScale);
    FIELD(v, lookAlongPath);
}

void ProjectileTrajectoryMover::Awake() {
    projectile = GetComponent<::Projectile>();
    if (projectile) {
        hit_ = projectile->OnHit.Connect(this, &ProjectileTrajectoryMover::OnProjectileHit);
        SetTarget(projectile->Target());
    }
}

void ProjectileTrajectoryMover::OnDisable() {
    // The path does not survive disabling: once enabled again, the mover behaves like its base
    // class until SetTarget lays a new one.
    currentPoint = 0;
    moveByTrajectory = false;
}

glm::vec3 ProjectileTrajectoryMover::GetVelocity() const {
    // On the path the answer comes from the planned direction and speed, so a contact that alters
    // the body's own velocity does not change it.
    return moveByTrajectory ? direction * speed : ProjectileMover::GetVelocity();
}

void ProjectileTrajectoryMover::SetTarget(const glm::vec3& newTarget) {
    const glm::vec3 from = transform().position();
    const float distance = glm::length(newTarget - from);
    // From (0, 0, 0) to (10, 0, 0) at scale 1 the handle is (5, 5, 0). The curve does not pass
    // through it but peaks at half its height, 2.5.
    const glm::vec3 handle =
        (from + newTarget) * 0.5f +
        glm::vec3(0.0f, 1.0f, 0.0f) * (distance * 0.5f * trajectoryHeightScale);
    float t = 0.0f;
    for (glm::vec3& point : points) {
        // Advancing t before sampling gives 1/16 up to 1: the launch point is left out and the
        // last sample is the target itself.
        t += 1.0f / kPointCount;
        point = MathHelper::QuadraticBezierCurve(from, newTarget, handle, t);
    }
    currentPoint = 0;
    // Until the first step steers, the current segment is the one towards the first point; a
    // hit before that step still has a direction to fall along and to push with.
    const glm::vec3 first = points[0] - from;
    const float firstLength = glm::length(first);
    direction = firstLength > 1e-6f ? first / firstLength : glm::vec3(0.0f);
    if (rig) {
        rig->SetVelocity(glm::vec3(0.0f));
        rig->SetUseGravity(false);
    }
    moveByTrajectory = true;
}

void ProjectileTrajectoryMover::Move() {
    if (!moveByTrajectory) {
        ProjectileMover::Move();
        return;
    }
    if (!rig)
        return;
    // Several points can be passed in one step.
    while (currentPoint < kPointCount) {
        const glm::vec3 d = points[currentPoint] - rig->position();
        // The distance is squared, so a point counts as reached within 0.5 units. That also keeps
        // a zero vector out of the normalize below.
        if (glm::dot(d, d) <= 0.25f) {
            ++currentPoint;
            continue;
        }
        rig->SetUseGravity(false);
        direction = glm::normalize(d);
        rig->SetVelocity(direction * speed);
        if (lookAlongPath && !rig->isKinematic())
            FaceAlong(direction);
        return;
    }
    // The end of the path is reported as a miss because Stop returns early for none, friend_ and
    // projectile, which would leave the body without gravity.
    Stop(HurtResultEnum::miss);
}

void ProjectileTrajectoryMover::Stop(HurtResultEnum hurtResult) {
    switch (hurtResult) {
        case HurtResultEnum::none:
        case HurtResultEnum::friend_:
        case HurtResultEnum::projectile:
            return;
        default:
            break;
    }
    if (rig) {
        rig->SetUseGravity(true);
        rig->SetVelocity(direction * speed);
    }
    moveByTrajectory = false;
}
