/*
 * Implements the tween handle, which holds a weak reference to the store plus a slot index and
 * generation. Methods first turn these into a live core through Lock; if that fails, setters and
 * controls do nothing and queries return false, zero or null. Settings and the play flag are
 * written straight into the core, while jumps such as Kill, Complete and Restart are passed to the
 * store. Settings and controls that a parent sequence governs are refused for nested tweens.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/tween/TweenStore.h"

namespace engine {

// The caller's `store` must outlive its use of the returned pointer, since it may be the last
// owner if the manager goes away meanwhile. The generation rejects a slot that has been reused for
// another tween.
detail::TweenCore* Tween::Lock(std::shared_ptr<detail::TweenStore>& store) const {
    store = store_.lock();
    return store ? store->Get(index_, generation_) : nullptr;
}

Tween& Tween::SetEase(Ease ease, std::optional<float> overshootOrAmplitude,
                      std::optional<float> period) {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* core = Lock(store)) {
        core->ease = ease;
        // An omitted argument resets the parameter to its default; it does not keep the value from
        // an earlier call.
        core->overshootOrAmplitude = overshootOrAmplitude.value_or(kDefaultEaseOvershoot);
        core->period = period.value_or(kDefaultEasePeriod);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    std::shared_ptr<detail::TweenStore> store;
    detail::TweenCore* core = Lock(store);
    if (core && !core->nested) {
        // So -5 becomes kInfiniteLoops, 0 becomes 1 and 3 stays 3.
        core->loops = loops < 0 ? kInfiniteLoops : (loops == 0 ? 1 : loops);
        core->loopType = loopType;
    }
    return *this;
}

Tween& Tween::SetDelay(float delaySeconds) {
    std::shared_ptr<detail::TweenStore> store;
    detail::TweenCore* core = Lock(store);
    if (core && !core->nested) {
        // Negative, infinite and NaN delays all become 0; NaN fails the first comparison.
        core->delay = (delaySeconds > 0.0f && std::isfinite(delaySeconds)) ? delaySeconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetUpdate(UpdateType updateType) {
    std::shared_ptr<detail::TweenStore> store;
    detail::TweenCore* core = Lock(store);
    if (core && !core->nested) {
        core->updateType = updateType;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    return SetUpdate(ignoreTimeScale ? UpdateType::Unscaled : UpdateType::Normal);
}

Tween& Tween::SetTarget(const void* target) {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* core = Lock(store)) {
        core->target = target;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* core = Lock(store)) {
        core->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* core = Lock(store)) {
        core->onStart = std::move(callback);
        // Counts the edit even when the new callback is empty, so that clearing one is noticed as
        // well. The other callback setters do the same.
        ++core->callbackEdits;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* core = Lock(store)) {
        core->onUpdate = std::move(callback);
        ++core->callbackEdits;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* core = Lock(store)) {
        core->onComplete = std::move(callback);
        ++core->callbackEdits;
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* core = Lock(store)) {
        core->onKill = std::move(callback);
        ++core->callbackEdits;
    }
    return *this;
}

void Tween::Kill(bool complete) {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* core = Lock(store)) {
        // Nested tweens are not filtered out here, as they are in Pause and Play; the store
        // receives the call for them too.
        store->Kill(*core, complete);
    }
}

void Tween::Complete() {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* core = Lock(store)) {
        store->Complete(*core);
    }
}

void Tween::Pause() {
    std::shared_ptr<detail::TweenStore> store;
    detail::TweenCore* core = Lock(store);
    if (core && !core->nested) {
        // Just the flag changes; position, loop and elapsed delay stay, so Play resumes from the
        // same point.
        core->playing = false;
    }
}

void Tween::Play() {
    std::shared_ptr<detail::TweenStore> store;
    detail::TweenCore* core = Lock(store);
    if (core && !core->nested) {
        // A completed tween stays completed, and IsPlaying goes on answering false for it; Restart
        // is the way to run it again.
        core->playing = true;
    }
}

void Tween::Restart() {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* core = Lock(store)) {
        store->Restart(*core);
    }
}

bool Tween::IsActive() const {
    std::shared_ptr<detail::TweenStore> store;
    return Lock(store) != nullptr;
}

bool Tween::IsPlaying() const {
    std::shared_ptr<detail::TweenStore> store;
    detail::TweenCore* core = Lock(store);
    if (!core || core->completed) {
        return false;
    }
    // Pause and Play leave a nested tween's own flag alone, so whether it runs is decided by the
    // root's state.
    const detail::TweenCore& root = store->Root(*core);
    return root.playing && !root.completed;
}

bool Tween::IsComplete() const {
    std::shared_ptr<detail::TweenStore> store;
    detail::TweenCore* core = Lock(store);
    // False once the tween has been killed, so one that auto-killed on completion does not report
    // complete afterwards.
    return core && core->completed;
}

float Tween::Elapsed(bool includeLoops) const {
    std::shared_ptr<detail::TweenStore> store;
    detail::TweenCore* core = Lock(store);
    return core ? store->Elapsed(*core, includeLoops) : 0.0f;
}

float Tween::Duration(bool includeLoops) const {
    std::shared_ptr<detail::TweenStore> store;
    detail::TweenCore* core = Lock(store);
    if (!core) {
        return 0.0f;
    }
    // With includeLoops false a sequence gives the length of one pass over its timeline.
    return includeLoops ? store->FullDuration(*core) : core->duration;
}

int Tween::CompletedLoops() const {
    std::shared_ptr<detail::TweenStore> store;
    detail::TweenCore* core = Lock(store);
    if (!core) {
        return 0;
    }
    // loopIndex counts from 0 and stays on the final loop at completion, so that loop is added: a
    // finished tween of 3 loops has index 2 and returns 3. While it plays, the index itself is the
    // number of loops done.
    const int64_t loops = core->completed ? core->loopIndex + 1 : core->loopIndex;
    // The index is 64-bit and an endless tween may run past the int range, so the result is
    // capped.
    return loops > INT32_MAX ? INT32_MAX : static_cast<int>(loops);
}

const void* Tween::Target() const {
    std::shared_ptr<detail::TweenStore> store;
    detail::TweenCore* core = Lock(store);
    return core ? core->target : nullptr;
}

}  // namespace engine
