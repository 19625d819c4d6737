#pragma once

#include <functional>
#include <optional>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks, itself a tween (loops, ease, delay, target, callbacks).
// Build it before it first updates: a sequence starts on the manager's next update, and once
// started it refuses additions (with a message on stderr). Added tweens belong to the
// sequence and no longer run on their own; each reads its start value when the timeline
// first reaches it. Tweens with endless loops play one loop inside a sequence.
//
// Callbacks fire once each time the playhead passes their position, in timeline order, also
// when one large delta jumps over several (earlier tweens are brought to their end first).
// Restart loops rewind every tween to its start value; Yoyo loops play the timeline back
// and forth, and callbacks also fire when passed backwards. The sequence's ease remaps its
// whole timeline (held inside [0, duration]); default Linear.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the tween most recently appended, joined or inserted.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atTimeSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Shifts everything already placed later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    // Before anything else at time 0.
    Sequence& PrependCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTimeSeconds, std::function<void()> callback);

    Sequence& SetEase(Ease ease, std::optional<float> overshootOrAmplitude = std::nullopt,
                      std::optional<float> period = std::nullopt) {
        Tween::SetEase(ease, overshootOrAmplitude, period);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType loopType = LoopType::Restart) {
        Tween::SetLoops(loops, loopType);
        return *this;
    }
    Sequence& SetDelay(float delaySeconds) {
        Tween::SetDelay(delaySeconds);
        return *this;
    }
    Sequence& SetUpdate(UpdateType updateType) {
        Tween::SetUpdate(updateType);
        return *this;
    }
    Sequence& SetUpdate(bool ignoreTimeScale) {
        Tween::SetUpdate(ignoreTimeScale);
        return *this;
    }
    Sequence& SetTarget(const void* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& SetAutoKill(bool autoKill) {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    Sequence& OnStart(std::function<void()> callback) {
        Tween::OnStart(std::move(callback));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> callback) {
        Tween::OnUpdate(std::move(callback));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& OnKill(std::function<void()> callback) {
        Tween::OnKill(std::move(callback));
        return *this;
    }

private:
    friend class TweenManager;

    using Tween::Tween;

    Sequence& Place(float atTime, const Tween& tween, bool join, const char* what);
};

}  // namespace engine
