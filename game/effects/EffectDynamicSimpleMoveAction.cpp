/*
 * Scales each step by the frame's duration, so the drift covers speed units per second at any
 * frame rate.
 */
#include "game/effects/EffectDynamicSimpleMoveAction.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

RAGMERGE_REGISTER_COMPONENT(EffectDynamicSimpleMoveAction)

void EffectDynamicSimpleMoveAction::LateUpdate() {
    transform().SetPosition(transform().position() +
                            transform().up() * (speed * world().time().deltaTime));
}
