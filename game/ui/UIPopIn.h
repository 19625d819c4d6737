#pragma once

#include "engine/core/Component.h"

// Pops its element in every time it is shown: scale 0 to 1 with a small overshoot after an
// optional delay, or, with shake, a sideways shake once it has popped in.
class UIPopIn final : public engine::Behaviour {
    RAGMERGE_TYPE(UIPopIn)
public:
    float delay = 0.0f;
    float duration = 0.35f;
    bool shake = false;
    // On the real clock, so it plays while the game is paused too.
    bool ignoreTimeScale = false;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};
