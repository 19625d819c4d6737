#pragma once

#include "engine/physics/Collision.h"
#include "game/weapons/ProjectileDetector.h"

// Reports the colliders the projectile's body starts touching. A collider counts only when the
// mask's value is exactly 2^layer + 1 for its layer, so a mask names one layer (plus layer 0's
// bit) and ChangeDetectLayer(0), which leaves the value 1, matches nothing. The report carries
// only the first contact's point and normal.
class ProjectileCollisionDetector : public ProjectileDetector {
    RAGMERGE_TYPE(ProjectileCollisionDetector)
public:
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The mask value that detects `layer` (taken modulo 32).
    static std::uint32_t MaskFor(int layer);
};
