#pragma once

#include "engine/core/Component.h"

// One small job of a pooled effect (play particles, face the camera, drift, fade a text),
// started when the effect is popped and stopped when it goes back to the pool.
class EffectDynamicAction : public engine::Behaviour {
    RAGMERGE_TYPE(EffectDynamicAction)
public:
    virtual void Execute() = 0;
    virtual void Stop() = 0;
};
