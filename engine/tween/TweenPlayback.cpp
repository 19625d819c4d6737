// One update pass: starting, advancing and applying tweeners, loops and callbacks.

#include "engine/tween/TweenStore.h"

#include <cmath>
#include <type_traits>

#include <glm/ext/quaternion_exponential.hpp>

#include "engine/tween/TweenStoreImpl.h"

namespace engine::detail {

void TweenStore::Update(float scaledDelta, float unscaledDelta) {
    Pass(false, SanitizeDelta(scaledDelta), SanitizeDelta(unscaledDelta));
}

void TweenStore::FixedUpdate(float fixedDelta) {
    const float delta = SanitizeDelta(fixedDelta);
    // The delta fills both clock parameters because a fixed pass has a single clock.
    Pass(true, delta, delta);
}

void TweenStore::Pass(bool fixed, float scaledDelta, float unscaledDelta) {
    // A nested pass would advance tweens while one of them is still halfway through its own step.
    if (updating_) {
        Refuse("update requested from inside a tween callback; ignored");
        return;
    }
    // The scope holds back ReleasePending, which erases from active_ and would shift the indexes
    // this loop walks. Killed cores therefore stay in place until the pass ends.
    CallbackScope scope(*this);
    updating_ = true;
    // Tweens created by callbacks during this pass wait for the next one.
    const size_t count = active_.size();
    // Walks by index because a callback may create tweens and make active_ reallocate. The cores
    // themselves sit behind unique_ptr, so the reference below survives that.
    for (size_t i = 0; i < count; ++i) {
        TweenCore& core = *slots_[active_[i]];
        // Nested tweens are moved by their parent sequence; advancing them here too would count
        // their time twice.
        if (!core.alive || core.nested || fixed != (core.updateType == UpdateType::Fixed)) {
            continue;
        }
        Advance(core, core.updateType == UpdateType::Unscaled ? unscaledDelta : scaledDelta);
    }
    updating_ = false;
}

// Runs a sequence item's callback in place. The item cannot be replaced meanwhile, since building
// is refused once a sequence has started.
bool TweenStore::Invoke(const std::function<void()>& fn, const Guard& guard) {
    if (fn) {
        fn();
    }
    return guard.Ok();
}

// A false result means the guarded tween was killed, completed or restarted by the callback, each
// of which raises its epoch. Callers must then return without writing more state. During sequence
// playback the guard belongs to the outer tween, not to core.
bool TweenStore::Invoke(TweenCore& core, std::function<void()> TweenCore::*callback,
                        const Guard& guard) {
    std::function<void()>& slot = core.*callback;
    if (!slot) {
        return guard.Ok();
    }
    // Run a moved-out copy so the callback may replace itself; put it back unless it did.
    const uint32_t edits = core.callbackEdits;
    std::function<void()> running;
    // The slot is empty while the callback runs, so re-entering the same callback does nothing.
    running.swap(slot);
    running();
    if (core.callbackEdits == edits) {
        slot.swap(running);
    }
    return guard.Ok();
}

bool TweenStore::Startup(TweenCore& core, const Guard& guard) {
    // Set before the getter and onStart run, so a Complete call from onStart does not start the
    // tween a second time.
    core.started = true;
    // From tweens were captured by InitFrom, and reading again would overwrite their chosen start
    // value.
    if (core.kind == TweenKind::Tweener && !core.valuesCaptured) {
        CaptureValues(core);
        if (!guard.Ok()) {
            return false;
        }
    }
    return Invoke(core, &TweenCore::onStart, guard);
}

void TweenStore::CaptureValues(TweenCore& core) {
    std::visit(
        [&](auto& accessor) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(accessor)>, std::monostate>) {
                if (accessor.get) {
                    core.startValue = ToVec4(accessor.get());
                }
            }
        },
        core.accessor);
    core.valuesCaptured = true;
}

void TweenStore::InitFrom(TweenCore& core, const glm::vec4& fromValue) {
    CallbackScope scope(*this);
    CaptureValues(core);
    // The captured current value moves to the end. With a current value of 10 and fromValue 0, the
    // tween runs from 0 to 10.
    core.endValue = core.startValue;
    core.startValue = fromValue;
    Guard guard{&core, core.epoch};
    ApplyTweener(core, guard);
}

// Writes the value for the present loopIndex and position through the setter, without changing
// either, so playback, completion and rewinding can share it.
bool TweenStore::ApplyTweener(TweenCore& core, const Guard& guard) {
    const bool backwards = core.loopType == LoopType::Yoyo && (core.loopIndex & 1) != 0;
    // Odd Yoyo loops mirror the time: with duration 2 and position 0.5 in loop 1, the ease is
    // evaluated at 1.5.
    const float time = backwards ? core.duration - core.position : core.position;
    const float eased =
        EvaluateEase(core.ease, time, core.duration, core.overshootOrAmplitude, core.period);
    const float increments =
        core.loopType == LoopType::Incremental ? static_cast<float>(core.loopIndex) : 0.0f;
    std::visit(
        [&](auto& accessor) {
            using A = std::decay_t<decltype(accessor)>;
            if constexpr (!std::is_same_v<A, std::monostate>) {
                using T = std::decay_t<decltype(accessor.get())>;
                if (!accessor.set) {
                    return;
                }
                if constexpr (std::is_same_v<T, glm::quat>) {
                    glm::quat from = glm::normalize(FromVec4<glm::quat>(core.startValue));
                    glm::quat to = glm::normalize(FromVec4<glm::quat>(core.endValue));
                    // Rotations do not add up like vectors, so the loop offset is a power of the
                    // step from start to end. After n loops from becomes step^n * from, and to
                    // lies one step further.
                    if (increments > 0.0f) {
                        const glm::quat step = to * glm::inverse(from);
                        from = glm::normalize(glm::pow(step, increments) * from);
                        to = glm::normalize(step * from);
                    }
                    accessor.set(glm::slerp(from, to, eased));
                } else {
                    const glm::vec4 change = core.endValue - core.startValue;
                    // Incremental loops add whole changes: start 0, end 5, loop 2 and eased 0.5
                    // give 0 + 5 * 2.5 = 12.5.
                    accessor.set(FromVec4<T>(core.startValue + change * (eased + increments)));
                }
            }
        },
        core.accessor);
    return guard.Ok();
}

void TweenStore::Advance(TweenCore& core, float delta) {
    if (!core.playing || core.completed) {
        return;
    }
    // Taken before any user code, so a kill or restart in a later callback shows up as a changed
    // epoch.
    const Guard guard{&core, core.epoch};
    if (core.elapsedDelay < core.delay) {
        core.elapsedDelay += delta;
        if (core.elapsedDelay < core.delay) {
            return;
        }
        // Time beyond the delay is passed on. With delay 1, 0.9 already waited and a delta of 0.3,
        // the tween advances by 0.2 at once.
        delta = core.elapsedDelay - core.delay;
        core.elapsedDelay = core.delay;
    }
    if (!core.started && !Startup(core, guard)) {
        return;
    }
    if (core.kind == TweenKind::Tweener) {
        AdvanceTweener(core, delta, guard);
    } else {
        AdvanceSequence(core, delta, guard);
    }
}

bool TweenStore::AdvanceTweener(TweenCore& core, float delta, const Guard& guard) {
    bool done = false;
    // Without a length, finite loops jump to the last one and finish, while endless loops keep
    // applying position 0 and do not complete.
    if (!(core.duration > 0.0f)) {
        core.position = 0.0f;
        if (core.loops >= 0) {
            core.loopIndex = core.loops - 1;
            done = true;
        }
    } else {
        core.position += delta;
        if (core.position >= core.duration) {
            // Whole loops are skipped in one step, with one setter call for the delta. With
            // duration 2, position 1.5 and delta 4, the position reaches 5.5, so two loops are
            // added and 1.5 remains.
            const double laps = std::floor(static_cast<double>(core.position) / core.duration);
            if (core.loops < 0 || core.loopIndex + static_cast<int64_t>(laps) < core.loops) {
                core.loopIndex += static_cast<int64_t>(laps);
                core.position = static_cast<float>(core.position - laps * core.duration);
                // Rounding back to float can land on the duration itself, which would show the end
                // of a loop that has just begun.
                if (core.position >= core.duration || core.position < 0.0f) {
                    core.position = 0.0f;
                }
            } else {
                // The last loop is held at its end. With two Yoyo loops that is loop 1 mirrored,
                // so the value finishes at the start.
                core.loopIndex = core.loops - 1;
                core.position = core.duration;
                done = true;
            }
        }
    }
    // The value is written before onUpdate, and onUpdate runs before completion, so callbacks see
    // the current value.
    if (!ApplyTweener(core, guard) || !Invoke(core, &TweenCore::onUpdate, guard)) {
        return false;
    }
    return done ? FinishLoop(core, guard) : true;
}

}  // namespace engine::detail
