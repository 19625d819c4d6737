/*
 * Begin starts a coroutine and returns; the coroutine waits, then has the world destroy its
 * object.
 */
#include "game/core/DestroyAfter.h"

#include "engine/core/World.h"

RAGMERGE_REGISTER_COMPONENT(DestroyAfter)

void DestroyAfter::Begin(float seconds) {
    StartCoroutine(Countdown(seconds));
}

engine::Coroutine DestroyAfter::Countdown(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    world().Destroy(&gameObject());
}
