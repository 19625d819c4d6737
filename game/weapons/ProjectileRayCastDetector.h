#pragma once

#include "game/weapons/ProjectileDetector.h"

// Casts a ray along the projectile's forward axis every physics step while enabled and reports
// every hit, so a target that stays on the ray is reported on every step. Trigger colliders are
// ignored.
class ProjectileRayCastDetector : public ProjectileDetector {
    RAGMERGE_TYPE(ProjectileRayCastDetector)
public:
    // Start of the ray along the forward axis, in units of localScale.
    float rayOffset = 0.0f;
    // Length of the ray, in units of localScale.
    float rayLength = 1.0f;
    engine::RaycastHit hit{};
    // The transform's local scale along its forward axis, taken on the first frame.
    float localScale = 1.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
};
