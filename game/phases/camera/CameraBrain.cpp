/*
 * Lets the game change the blending brain's default blend time and later restore the value read
 * from it at Awake.
 */
#include "game/phases/camera/CameraBrain.h"

#include "engine/core/Fields.h"

namespace Orlath::UI::Camera {

RAGMERGE_REGISTER_COMPONENT(CameraBrain)

void CameraBrain::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, cam);
    FIELD(v, brain);
}

void CameraBrain::Awake() {
    default_ = this;
    // Without a brain, defaultBlendTime keeps the value it already had.
    if (brain)
        defaultBlendTime = brain->defaultBlendSeconds;
}

void CameraBrain::SetBlendTime(float time) {
    if (brain)
        brain->defaultBlendSeconds = time;
}

void CameraBrain::DefaultBlendTime() {
    SetBlendTime(defaultBlendTime);
}

}  // namespace Orlath::UI::Camera
