#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/math/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

namespace detail {
class TweenStore;
struct TweenCore;
}  // namespace detail

// Light, copyable handle onto a tween owned by a TweenManager. A default handle, or one whose
// tween has been killed (or whose manager is gone), is inert: setters and controls do nothing,
// IsActive() is false. Killed tweens are recycled, but a stale handle never reaches the
// recycled tween.
//
// Settings take effect at once and may be changed while the tween plays. A tween nested in a
// Sequence belongs to it: its ease and callbacks may still be set, but its loops, delay and
// update type were fixed when it was added, and Kill/Complete/Pause/Play/Restart on it are
// ignored (control the sequence instead).
//
// Callback order within one update: OnStart (first update after the delay), OnUpdate,
// OnComplete, then OnKill when auto-kill removes it. Callbacks may create, kill or complete
// tweens freely; a callback must not replace itself while it runs.
class Tween {
public:
    Tween() = default;

    // Default: OutQuad for tweens, Linear for sequences. Unset overshoot/amplitude is 1.70158,
    // unset period 0 (see EvaluateEase).
    Tween& SetEase(Ease ease, std::optional<float> overshootOrAmplitude = std::nullopt,
                   std::optional<float> period = std::nullopt);
    // loops: kInfiniteLoops (any negative) for ever; 0 counts as 1. On a sequence,
    // Incremental loops behave as Restart.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // Seconds before the tween starts; the start value is read when the delay is over.
    Tween& SetDelay(float delaySeconds);
    Tween& SetUpdate(UpdateType updateType);
    // true: Unscaled, false: Normal.
    Tween& SetUpdate(bool ignoreTimeScale);
    // Any identity for TweenManager::Kill(target) / IsTweening(target); never dereferenced.
    Tween& SetTarget(const void* target);
    // Default true: killed (and recycled) on completion. False keeps it, complete and paused
    // at its end, until killed; it can then be restarted.
    Tween& SetAutoKill(bool autoKill);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Ends the tween. complete = false leaves the value where it is and runs no OnComplete;
    // true first jumps to the end value (the final loop; an endless tween ends its current
    // loop) and runs OnComplete. OnKill runs either way.
    void Kill(bool complete = false);
    // Jumps to the end and completes (then auto-kills, unless SetAutoKill(false)).
    void Complete();
    void Pause();
    void Play();
    // Back to the start value (start values already read are kept), delay included, playing.
    void Restart();

    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, delay excluded; with includeLoops false, within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all loops (infinity for endless ones); delay excluded.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    const void* Target() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_ &&
               !a.store_.owner_before(b.store_) && !b.store_.owner_before(a.store_);
    }

protected:
    friend class TweenManager;
    friend class Sequence;

    Tween(std::weak_ptr<detail::TweenStore> store, uint32_t index, uint32_t generation)
        : store_(std::move(store)), index_(index), generation_(generation) {}

    // The live core, or null; `store` keeps the store alive while the core is used.
    detail::TweenCore* Lock(std::shared_ptr<detail::TweenStore>& store) const;

    std::weak_ptr<detail::TweenStore> store_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
