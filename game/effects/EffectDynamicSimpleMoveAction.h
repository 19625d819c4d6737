#pragma once

#include "game/effects/EffectDynamicAction.h"

// Drifts the effect along its own up axis while it is out.
class EffectDynamicSimpleMoveAction final : public EffectDynamicAction {
    RAGMERGE_TYPE(EffectDynamicSimpleMoveAction)
public:
    float speed = 1.0f;

    void Execute() override { SetEnabled(true); }
    void Stop() override { SetEnabled(false); }
    void LateUpdate() override;
};
