#pragma once

#include "game/effects/EffectDynamicAction.h"

// Turns the effect to look at the camera brain, with the camera's up as up.
class EffectDynamicLookAtCameraAction final : public EffectDynamicAction {
    RAGMERGE_TYPE(EffectDynamicLookAtCameraAction)
public:
    void Execute() override;
    void Stop() override {}
};
