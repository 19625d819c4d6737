/*
 * Pushes the target, then ends the steered flight according to the hurt result.
 */
#include "game/weapons/ProjectileRock.h"

#include "game/weapons/ProjectileDetector.h"
#include "game/weapons/ProjectileMover.h"

RAGMERGE_REGISTER_COMPONENT(ProjectileRock)

void ProjectileRock::ProcessResult(HurtResultEnum hurtResult, engine::Collider* target,
                                   const engine::RaycastHit& hit) {
    // Runs whether or not the push happened.
    PushTarget(hurtResult, target, hit);
    switch (hurtResult) {
        case HurtResultEnum::enemy:
        case HurtResultEnum::kill:
        case HurtResultEnum::dead:
            // A miss skips this step, so a rock that has only missed can still report a later hit.
            if (detector)
                detector->SetEnabled(false);
            [[fallthrough]];
        case HurtResultEnum::miss:
            if (mover) {
                // The trajectory mover ignores some results, but miss makes it restore gravity.
                // Disabling it alone would only clear its path and leave gravity off.
                mover->Stop(HurtResultEnum::miss);
                mover->SetEnabled(false);
            }
            return;
        default:
            return;
    }
}
