/*
 * Overrides a scene light while enabled: OnEnable() saves its colour, intensity and rotation
 * before writing its own, and OnDisable() writes them back.
 */
#include "game/props/LevelLight.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Light.h"

RAGMERGE_REGISTER_COMPONENT(LevelLight)

void LevelLight::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, color);
    FIELD(v, intensity);
    FIELD(v, elevation);
    FIELD(v, bearing);
}

void LevelLight::OnEnable() {
    if (gameObject().isTemplate())
        return;
    sun_ = world().FindObjectOfType<engine::Light>();
    if (!sun_)
        return;
    savedColor_ = sun_->color;
    savedIntensity_ = sun_->intensity;
    savedRotation_ = sun_->transform().rotation();
    sun_->color = color;
    sun_->intensity = intensity;
    sun_->transform().SetRotation(engine::Euler(elevation, bearing, 0.0f));
}

void LevelLight::OnDisable() {
    // Empty when OnEnable() returned early, so there is nothing to restore.
    if (!sun_)
        return;
    sun_->color = savedColor_;
    sun_->intensity = savedIntensity_;
    sun_->transform().SetRotation(savedRotation_);
    // Forgetting the light stops a second disable from writing stale values.
    sun_.Reset();
}
