/*
 * Probes ahead of the projectile with a ray at each physics step, using the mask in force, and
 * passes a hit on to OnDetect.
 */
#include "game/weapons/ProjectileRayCastDetector.h"

#include "engine/core/Transform.h"

RAGMERGE_REGISTER_COMPONENT(ProjectileRayCastDetector)

void ProjectileRayCastDetector::Fields(engine::FieldVisitor& v) {
    ProjectileDetector::Fields(v);
    FIELD(v, rayOffset);
    FIELD(v, rayLength);
}

void ProjectileRayCastDetector::Start() {
    // The dot product picks out the z scale: (1, 1, 2) gives 2, so a rayLength of 1 reaches 2
    // units. Later scale changes are not picked up.
    localScale = glm::dot(glm::vec3(0.0f, 0.0f, 1.0f), transform().localScale());
}

void ProjectileRayCastDetector::FixedUpdate() {
    const engine::Transform& t = transform();
    const glm::vec3 forward = t.forward();
    const glm::vec3 origin = t.position() + forward * (rayOffset * localScale);
    if (engine::Physics::Raycast(world(), origin, forward, hit, localScale * rayLength,
                                 currentTargetMask, engine::QueryTriggerInteraction::Ignore))
        OnDetect.Invoke(hit.collider, hit);
}
