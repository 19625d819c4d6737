#pragma once

#include "engine/core/Component.h"

// Destroys its object once the given seconds of game time have passed.
class DestroyAfter final : public engine::Behaviour {
    RAGMERGE_TYPE(DestroyAfter)
public:
    // Starts the countdown; the object must be active.
    void Begin(float seconds);

private:
    engine::Coroutine Countdown(float seconds);
};
