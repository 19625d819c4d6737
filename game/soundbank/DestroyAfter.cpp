/*
 * Runs two separate countdowns: a coroutine that destroys the object, and a field counted down in
 * Update that deactivates it.
 */
#include "game/soundbank/DestroyAfter.h"

#include "engine/core/World.h"

RAGMERGE_REGISTER_COMPONENT(DestroyAfter)

void DestroyAfter::Begin(float seconds) {
    StartCoroutine(Countdown(seconds));
}

// A second call replaces the time left: with 2 seconds remaining, passing 0.5 leaves 0.5.
void DestroyAfter::BeginDeactivate(float seconds) {
    deactivateIn_ = seconds;
    deactivating_ = true;
}

void DestroyAfter::Update() {
    if (!deactivating_)
        return;
    deactivateIn_ -= world().time().deltaTime;
    if (deactivateIn_ > 0.0f)
        return;
    // Cleared first, so the object does not switch itself off again when reused.
    deactivating_ = false;
    gameObject().SetActive(false);
}

engine::Coroutine DestroyAfter::Countdown(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    world().Destroy(&gameObject());
}
