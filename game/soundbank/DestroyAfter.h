#pragma once

#include "engine/core/Component.h"

// Destroys its object once the given seconds of game time have passed; or, for objects kept in
// a pool, deactivates it.
class DestroyAfter final : public engine::Behaviour {
    RAGMERGE_TYPE(DestroyAfter)
public:
    // Starts the countdown; the object must be active.
    void Begin(float seconds);
    // The same countdown ending in the object deactivated, so that it can be used again. Counted
    // in Update rather than a coroutine: a coroutine's frame is a heap allocation per start.
    void BeginDeactivate(float seconds);

    void Update() override;

private:
    engine::Coroutine Countdown(float seconds);

    float deactivateIn_ = 0.0f;
    bool deactivating_ = false;
};
