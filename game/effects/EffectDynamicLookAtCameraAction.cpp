/*
 * Turns the effect towards the camera once per pop; it does not follow later camera movement.
 * Without a camera brain the rotation is left alone.
 */
#include "game/effects/EffectDynamicLookAtCameraAction.h"

#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "game/phases/camera/CameraBrain.h"

RAGMERGE_REGISTER_COMPONENT(EffectDynamicLookAtCameraAction)

void EffectDynamicLookAtCameraAction::Execute() {
    auto* brain = Orlath::UI::Camera::CameraBrain::Default();
    if (brain == nullptr)
        return;
    engine::Transform& camera = brain->transform();
    // Points from the effect to the camera.
    const glm::vec3 forward = camera.position() - transform().position();
    transform().SetRotation(engine::LookRotation(forward, camera.up()));
}
