#pragma once

#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class TweenStore;
}

// Owns and runs tweens and sequences. Single-threaded; the owner calls Update once per frame
// and FixedUpdate once per physics step.
//
// Order: within one call tweens run in creation order. A tween or sequence created at any
// time (also inside a tween callback) first runs on the next Update / FixedUpdate call that
// matches its update type, receiving that call's whole delta. Killed tweens are recycled;
// updating allocates nothing beyond what callbacks do.
//
// Destroying the manager drops every tween without running callbacks; handles then report
// !IsActive().
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Tweens the value behind getter/setter to endValue over durationSeconds (<= 0: done on
    // its first update), default ease OutQuad. The start value is read from the getter when
    // the tween starts (after its delay). Quaternions move by slerp along the shorter arc.
    // An empty getter or setter is refused: the result is an inactive handle.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
             float durationSeconds);
    Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
             glm::vec2 endValue, float durationSeconds);
    Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
             glm::vec3 endValue, float durationSeconds);
    Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
             glm::vec4 endValue, float durationSeconds);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
             float durationSeconds);
    Tween To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
             glm::quat endValue, float durationSeconds);

    // The reverse: the current value becomes the end, the value jumps to startValue at once.
    Tween From(std::function<float()> getter, std::function<void(float)> setter, float startValue,
               float durationSeconds);
    Tween From(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
               glm::vec2 startValue, float durationSeconds);
    Tween From(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
               glm::vec3 startValue, float durationSeconds);
    Tween From(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
               glm::vec4 startValue, float durationSeconds);
    Tween From(std::function<Color()> getter, std::function<void(Color)> setter, Color startValue,
               float durationSeconds);
    Tween From(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
               glm::quat startValue, float durationSeconds);

    Sequence CreateSequence();
    // Runs callback once, delaySeconds after the next update starts it.
    Sequence DelayedCall(float delaySeconds, std::function<void()> callback);

    // Normal tweens advance by scaledDelta, Unscaled ones by unscaledDelta (seconds).
    void Update(float scaledDelta, float unscaledDelta);
    // Fixed tweens advance by fixedDelta.
    void FixedUpdate(float fixedDelta);

    // Answer how many tweens were killed. complete: see Tween::Kill. Tweens inside sequences
    // are not matched on their own.
    int KillAll(bool complete = false);
    int Kill(const void* target, bool complete = false);
    // An active, not yet complete tween has this target.
    bool IsTweening(const void* target) const;
    // Active top-level tweens and sequences.
    int ActiveCount() const;

private:
    template <class T>
    Tween Create(std::function<T()> getter, std::function<void(T)> setter, T value,
                 float durationSeconds, bool from);

    std::shared_ptr<detail::TweenStore> store_;
};

}  // namespace engine
