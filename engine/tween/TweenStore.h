#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

// Slots, ordering and playback rules behind TweenManager and the handles. Slots are recycled:
// a killed tween's slot is reset and reused only when no tween callback is running, so a
// callback never has its own closure destroyed under it.
class TweenStore {
public:
    TweenStore();
    TweenStore(const TweenStore&) = delete;
    TweenStore& operator=(const TweenStore&) = delete;

    // Live core for a handle, or null once that tween is gone.
    TweenCore* Get(uint32_t index, uint32_t generation);

    // A fresh top-level core at the end of the update order.
    TweenCore& Allocate(TweenKind kind);

    void Update(float scaledDelta, float unscaledDelta);
    void FixedUpdate(float fixedDelta);

    void Kill(TweenCore& core, bool complete);
    void Complete(TweenCore& core);
    void Restart(TweenCore& core);
    int KillAll(bool complete);
    int KillTarget(const void* target, bool complete);
    bool IsTweening(const void* target) const;
    int ActiveCount() const;

    // Sequence building; false (with a message on stderr) when the request is refused.
    bool Insert(TweenCore& sequence, float atTime, TweenCore& child, bool join);
    bool InsertCallback(TweenCore& sequence, float atTime, std::function<void()> callback,
                        bool prepend);
    bool AppendInterval(TweenCore& sequence, float seconds);
    bool PrependInterval(TweenCore& sequence, float seconds);

    // Top-most owner of a nested tween (the core itself when it is not nested).
    TweenCore& Root(TweenCore& core);
    // Total length of all loops (infinity for endless loops), delay excluded.
    float FullDuration(const TweenCore& core) const;
    float Elapsed(const TweenCore& core, bool includeLoops) const;

    // From: the getter's current value becomes the end, fromValue the start, applied at once.
    void InitFrom(TweenCore& core, const glm::vec4& fromValue);

private:
    struct Guard;
    struct CallbackScope;

    void Pass(bool fixed, float scaledDelta, float unscaledDelta);
    void Advance(TweenCore& core, float delta);
    bool AdvanceTweener(TweenCore& core, float delta, const Guard& guard);
    bool AdvanceSequence(TweenCore& core, float delta, const Guard& guard);
    bool Startup(TweenCore& core, const Guard& guard);
    void CaptureValues(TweenCore& core);
    bool ApplyTweener(TweenCore& core, const Guard& guard);
    bool RenderSequence(TweenCore& sequence, const Guard& guard);
    bool GotoChildren(TweenCore& sequence, float time, const Guard& guard);
    bool GotoNested(TweenCore& child, float local, const Guard& guard);
    // Where a nested child stands at `time` of its own (after its delay): its loop, the
    // position in it, and whether it has played to its end.
    struct NestedTarget {
        std::int64_t loop;
        float position;
        bool done;
    };
    static NestedTarget NestedTargetAt(const TweenCore& child, float time);
    bool GotoNestedSequence(TweenCore& child, const NestedTarget& target, const Guard& guard);
    bool WrapSequence(TweenCore& sequence, const Guard& guard);
    bool Rewind(TweenCore& sequence, const Guard& guard);
    bool RewindChild(TweenCore& child, const Guard& guard);
    bool FinishLoop(TweenCore& core, const Guard& guard);
    void KillNow(TweenCore& core);
    void ReleasePending();
    void Reset(TweenCore& core);
    bool Invoke(const std::function<void()>& fn, const Guard& guard);
    bool Invoke(TweenCore& core, std::function<void()> TweenCore::*callback, const Guard& guard);
    float ChildLength(const TweenCore& child) const;
    bool CheckBuildable(const TweenCore& sequence, const char* what) const;

    std::vector<std::unique_ptr<TweenCore>> slots_;
    std::vector<uint32_t> active_;  // top-level cores in creation order (may hold stale ids)
    std::vector<uint32_t> free_;
    std::vector<uint32_t> pendingRelease_;
    int callbackDepth_ = 0;
    bool updating_ = false;
};

}  // namespace engine::detail
