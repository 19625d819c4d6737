#pragma once

#include "game/weapons/ProjectilePusher.h"

// A pusher that drops out of its flight at its first contact with anything but a team mate;
// after hurting (or touching the corpse of) a fighter it never hurts again.
class ProjectileRock : public ProjectilePusher {
    RAGMERGE_TYPE(ProjectileRock)
public:
    void ProcessResult(HurtResultEnum hurtResult, engine::Collider* target,
                       const engine::RaycastHit& hit) override;
};
