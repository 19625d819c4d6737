/*
 * Turns typed getter/setter pairs into entries of one shared TweenStore and returns handles to
 * them. The To and From overloads funnel into Create, which stores the given endpoint as a vec4 so
 * one playback path serves floats, vectors, colours and quaternions. A handle is built from the
 * store, a slot index and a generation, and the generation tells a live tween from a later one in
 * the same slot. Tweens move when Update or FixedUpdate runs a pass of the store; killing and
 * querying go straight to it too.
 */
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <cstdio>

#include "engine/tween/TweenStore.h"

namespace engine {

TweenManager::TweenManager() : store_(std::make_shared<detail::TweenStore>()) {}

TweenManager::~TweenManager() = default;

// With from false no user code runs here, since the getter is read later by Startup. With from
// true InitFrom calls both the getter and the setter before the handle is returned.
template <class T>
Tween TweenManager::Create(std::function<T()> getter, std::function<void(T)> setter, T value,
                           float durationSeconds, bool from) {
    // Checked before Allocate, so a refused call takes no slot.
    if (!getter || !setter) {
        std::fprintf(stderr, "tween: %s needs both a getter and a setter; no tween created\n",
                     from ? "From" : "To");
        return Tween();
    }
    detail::TweenCore& core = store_->Allocate(detail::TweenKind::Tweener);
    // Negative, NaN and infinite durations become 0, which AdvanceTweener handles without dividing
    // by the duration.
    core.duration =
        (durationSeconds > 0.0f && std::isfinite(durationSeconds)) ? durationSeconds : 0.0f;
    core.accessor = detail::TweenAccessor<T>{std::move(getter), std::move(setter)};
    // Taken before InitFrom runs user code. If the setter kills this tween, KillNow raises the
    // generation, and a handle built afterwards would carry the new number and could match the
    // slot's next tween.
    const Tween handle(store_, core.index, core.generation);
    if (from) {
        store_->InitFrom(core, detail::ToVec4(value));
    } else {
        core.endValue = detail::ToVec4(value);
    }
    return handle;
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter,
                       float endValue, float durationSeconds) {
    return Create<float>(std::move(getter), std::move(setter), endValue, durationSeconds, false);
}
Tween TweenManager::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                       glm::vec2 endValue, float durationSeconds) {
    return Create<glm::vec2>(std::move(getter), std::move(setter), endValue, durationSeconds,
                             false);
}
Tween TweenManager::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       glm::vec3 endValue, float durationSeconds) {
    return Create<glm::vec3>(std::move(getter), std::move(setter), endValue, durationSeconds,
                             false);
}
Tween TweenManager::To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                       glm::vec4 endValue, float durationSeconds) {
    return Create<glm::vec4>(std::move(getter), std::move(setter), endValue, durationSeconds,
                             false);
}
Tween TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter,
                       Color endValue, float durationSeconds) {
    return Create<Color>(std::move(getter), std::move(setter), endValue, durationSeconds, false);
}
Tween TweenManager::To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                       glm::quat endValue, float durationSeconds) {
    return Create<glm::quat>(std::move(getter), std::move(setter), endValue, durationSeconds,
                             false);
}

Tween TweenManager::From(std::function<float()> getter, std::function<void(float)> setter,
                         float startValue, float durationSeconds) {
    return Create<float>(std::move(getter), std::move(setter), startValue, durationSeconds, true);
}
Tween TweenManager::From(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                         glm::vec2 startValue, float durationSeconds) {
    return Create<glm::vec2>(std::move(getter), std::move(setter), startValue, durationSeconds,
                             true);
}
Tween TweenManager::From(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                         glm::vec3 startValue, float durationSeconds) {
    return Create<glm::vec3>(std::move(getter), std::move(setter), startValue, durationSeconds,
                             true);
}
Tween TweenManager::From(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                         glm::vec4 startValue, float durationSeconds) {
    return Create<glm::vec4>(std::move(getter), std::move(setter), startValue, durationSeconds,
                             true);
}
Tween TweenManager::From(std::function<Color()> getter, std::function<void(Color)> setter,
                         Color startValue, float durationSeconds) {
    return Create<Color>(std::move(getter), std::move(setter), startValue, durationSeconds, true);
}
Tween TweenManager::From(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                         glm::quat startValue, float durationSeconds) {
    return Create<glm::quat>(std::move(getter), std::move(setter), startValue, durationSeconds,
                             true);
}

// The sequence joins the update order at once, so it has to be filled before its first update:
// CheckBuildable refuses changes once it has started.
Sequence TweenManager::CreateSequence() {
    detail::TweenCore& core = store_->Allocate(detail::TweenKind::Sequence);
    return Sequence(store_, core.index, core.generation);
}

Sequence TweenManager::DelayedCall(float delaySeconds, std::function<void()> callback) {
    Sequence sequence = CreateSequence();
    // The interval goes in first because it moves the end of the sequence, where the callback is
    // then appended. With a delay of 2 the callback sits at 2.
    sequence.AppendInterval(delaySeconds).AppendCallback(std::move(callback));
    return sequence;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    // Both clocks go into one pass, so Normal and Unscaled tweens keep their creation order
    // relative to one another.
    store_->Update(scaledDelta, unscaledDelta);
}

void TweenManager::FixedUpdate(float fixedDelta) {
    store_->FixedUpdate(fixedDelta);
}

int TweenManager::KillAll(bool complete) {
    return store_->KillAll(complete);
}

int TweenManager::Kill(const void* target, bool complete) {
    // A null target matches nothing and gives 0, even though tweens without a target may exist.
    return store_->KillTarget(target, complete);
}

bool TweenManager::IsTweening(const void* target) const {
    return store_->IsTweening(target);
}

int TweenManager::ActiveCount() const {
    // A completed tween that was not auto-killed still counts here, while IsTweening leaves it
    // out.
    return store_->ActiveCount();
}

}  // namespace engine
