// Sequence playback: moving a sequence and its nested children to a time, wrapping and rewinding.

#include "engine/tween/TweenStore.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenStoreImpl.h"

namespace engine::detail {

// Unlike AdvanceTweener, this stops at each loop end on the way so that callbacks and children
// there are not skipped. With duration 2, position 1.5 and delta 3, it renders 2, wraps, renders
// 2, wraps and renders 0.5, provided enough loops are left.
bool TweenStore::AdvanceSequence(TweenCore& core, float delta, const Guard& guard) {
    bool done = false;
    // An empty length is rendered at time 0, which reaches the items at 0, and finite loops then
    // finish together without repeating them.
    if (!(core.duration > 0.0f)) {
        core.position = 0.0f;
        if (!RenderSequence(core, guard)) {
            return false;
        }
        if (core.loops >= 0) {
            core.loopIndex = core.loops - 1;
            done = true;
        }
    } else {
        float remaining = delta;
        for (int wraps = 0;; ++wraps) {
            const float next = core.position + remaining;
            if (next < core.duration) {
                core.position = next;
                if (!RenderSequence(core, guard)) {
                    return false;
                }
                break;
            }
            remaining = next - core.duration;
            // Rendering exactly at the duration lets items placed at the very end run before the
            // wrap.
            core.position = core.duration;
            if (!RenderSequence(core, guard)) {
                return false;
            }
            // Tested before the wrap, so the finished sequence stays at its end and is not
            // rewound.
            if (core.loops >= 0 && core.loopIndex + 1 >= core.loops) {
                done = true;
                break;
            }
            ++core.loopIndex;
            core.position = 0.0f;
            if (!WrapSequence(core, guard)) {
                return false;
            }
            // Bounds the work when a tiny duration meets a large delta; the time still left over
            // is dropped.
            if (wraps >= kMaxWrapsPerUpdate) {
                break;
            }
        }
    }
    // Runs once per update, however many loops were crossed.
    if (!Invoke(core, &TweenCore::onUpdate, guard)) {
        return false;
    }
    return done ? FinishLoop(core, guard) : true;
}

bool TweenStore::FinishLoop(TweenCore& core, const Guard& guard) {
    // Set before onComplete, so a Kill with complete set from that callback does not complete the
    // tween again.
    core.completed = true;
    if (!Invoke(core, &TweenCore::onComplete, guard)) {
        return false;
    }
    // Reached only while the guard holds: if onComplete restarts the tween, the epoch has changed
    // and the restarted tween is not killed. Without autoKill it stays alive, and Advance skips
    // it.
    if (core.autoKill) {
        KillNow(core);
    }
    return true;
}

bool TweenStore::RenderSequence(TweenCore& sequence, const Guard& guard) {
    // Odd Yoyo loops run the children backwards: with duration 4 and position 1 in loop 1, the
    // time is 3.
    const bool backwards = sequence.loopType == LoopType::Yoyo && (sequence.loopIndex & 1) != 0;
    const float linear = backwards ? sequence.duration - sequence.position : sequence.position;
    float time = linear;
    if (sequence.ease != Ease::Linear && sequence.duration > 0.0f) {
        // Overshooting eases are held at the ends so callbacks at the ends fire once.
        time = std::clamp(EvaluateEase(sequence.ease, linear, sequence.duration,
                                       sequence.overshootOrAmplitude, sequence.period) *
                              sequence.duration,
                          0.0f, sequence.duration);
    }
    return GotoChildren(sequence, time, guard);
}

// Moves the children from the last rendered time to the given one, in either direction. Callbacks
// fire when their start lies in the stretch just covered; children are set to their clamped local
// time.
bool TweenStore::GotoChildren(TweenCore& sequence, float time, const Guard& guard) {
    const float last = sequence.sequenceTime;
    std::vector<SequenceItem>& items = sequence.items;
    if (time >= last) {
        for (size_t i = 0; i < items.size(); ++i) {
            const SequenceItem& item = items[i];
            if (item.child == kNoSlot) {
                // The old time is excluded and the new one included, so moving from 1 to 3 fires a
                // callback at 3 but not one at 1, and two adjoining steps do not fire the same
                // item twice.
                if (last < item.start && item.start <= time && !Invoke(item.callback, guard)) {
                    return false;
                }
                continue;
            }
            TweenCore& child = *slots_[item.child];
            // A child not yet reached must not start, because starting reads its start value and
            // earlier tweens may still change that.
            if (time < item.start && !child.touched) {
                continue;
            }
            // Past its end a child is held there: start 2, length 3 and time 6 give 3.
            const float local = std::clamp(time - item.start, 0.0f, item.length);
            if (!GotoNested(child, local, guard)) {
                return false;
            }
        }
    } else {
        // Going back, later items come first, so when several tweens share a value the earliest
        // one writes last.
        for (size_t i = items.size(); i-- > 0;) {
            const SequenceItem& item = items[i];
            if (item.child == kNoSlot) {
                if (time <= item.start && item.start < last && !Invoke(item.callback, guard)) {
                    return false;
                }
                continue;
            }
            TweenCore& child = *slots_[item.child];
            if (!child.touched) {
                continue;
            }
            const float local = std::clamp(time - item.start, 0.0f, item.length);
            if (!GotoNested(child, local, guard)) {
                return false;
            }
        }
    }
    // Written only when no callback broke the guard. A restart from a callback has already set
    // this field to -1, and that must stand.
    sequence.sequenceTime = time;
    return true;
}

bool TweenStore::GotoNested(TweenCore& child, float local, const Guard& guard) {
    // Children resting at an end get the same local time on each update; returning here spares
    // them repeated setter and onUpdate calls.
    if (child.touched && child.lastLocal == local) {
        return true;
    }
    float time = local - child.delay;
    if (time < 0.0f) {
        // Inside its delay a child that has not started is left alone, while one that was reached
        // before is put back to its first position.
        if (!child.started) {
            return true;
        }
        time = 0.0f;
    }
    if (!child.started && !Startup(child, guard)) {
        return false;
    }
    child.touched = true;
    child.lastLocal = local;

    const NestedTarget target = NestedTargetAt(child, time);
    if (child.kind == TweenKind::Tweener) {
        child.loopIndex = target.loop;
        child.position = target.position;
        if (!ApplyTweener(child, guard)) {
            return false;
        }
    } else if (!GotoNestedSequence(child, target, guard)) {
        return false;
    }
    if (!Invoke(child, &TweenCore::onUpdate, guard)) {
        return false;
    }
    // Leaving the end clears the flag, so onComplete can fire again when the child next gets
    // there, as in a Yoyo loop.
    if (!target.done) {
        child.completed = false;
    } else if (!child.completed) {
        child.completed = true;
        if (!Invoke(child, &TweenCore::onComplete, guard)) {
            return false;
        }
    }
    return true;
}

TweenStore::NestedTarget TweenStore::NestedTargetAt(const TweenCore& child, float time) {
    // Endless loops inside a sequence play once.
    const int64_t loops = child.loops < 0 ? 1 : child.loops;
    NestedTarget target{loops - 1, 0.0f, true};
    if (child.duration > 0.0f) {
        // With duration 2 and 3 loops, time 5 gives loop 2 at position 1. Time 6 gives 3 laps, so
        // the child is done in loop 2 at position 2.
        const double laps = std::floor(static_cast<double>(time) / child.duration);
        if (laps >= static_cast<double>(loops)) {
            target.position = child.duration;
        } else {
            target.loop = static_cast<int64_t>(laps);
            target.position =
                std::clamp(static_cast<float>(time - laps * child.duration), 0.0f, child.duration);
            target.done = false;
        }
    }
    return target;
}

// A jump over several loops is played boundary by boundary, so the inner callbacks fire as they
// would in small steps.
bool TweenStore::GotoNestedSequence(TweenCore& child, const NestedTarget& target,
                                    const Guard& guard) {
    if (child.duration > 0.0f) {
        // Through every loop boundary on the way, forwards or back.
        while (child.loopIndex < target.loop) {
            child.position = child.duration;
            if (!RenderSequence(child, guard)) {
                return false;
            }
            ++child.loopIndex;
            child.position = 0.0f;
            if (!WrapSequence(child, guard)) {
                return false;
            }
        }
        while (child.loopIndex > target.loop) {
            // The loop being left is first brought to its beginning, then the one before it is
            // entered at its end.
            child.position = 0.0f;
            if (!RenderSequence(child, guard)) {
                return false;
            }
            --child.loopIndex;
            child.position = child.duration;
            // Stepping back into a restarted loop finds it at its end.
            if (child.loopType != LoopType::Yoyo && !GotoChildren(child, child.duration, guard)) {
                return false;
            }
        }
    }
    child.position = target.position;
    return RenderSequence(child, guard);
}

// A Yoyo loop continues from where the last one stopped, so its children keep their state. The
// other loop types begin again with the children at their start.
bool TweenStore::WrapSequence(TweenCore& sequence, const Guard& guard) {
    if (sequence.loopType == LoopType::Yoyo) {
        return true;
    }
    return Rewind(sequence, guard);
}

bool TweenStore::Rewind(TweenCore& sequence, const Guard& guard) {
    // Latest first, so the earliest tween of a shared value leaves its start value.
    for (size_t i = sequence.items.size(); i-- > 0;) {
        const SequenceItem& item = sequence.items[i];
        if (item.child != kNoSlot && !RewindChild(*slots_[item.child], guard)) {
            return false;
        }
    }
    // Below the smallest possible start, 0, so an item at 0 passes the last < start test and fires
    // again.
    sequence.sequenceTime = -1.0f;
    return true;
}

// The started flag is kept, so onStart does not run again and the captured start value is reused.
// A child that playback has not touched since the last rewind is left alone.
bool TweenStore::RewindChild(TweenCore& child, const Guard& guard) {
    if (!child.touched) {
        return true;
    }
    child.touched = false;
    child.completed = false;
    child.loopIndex = 0;
    child.position = 0.0f;
    if (child.kind == TweenKind::Sequence) {
        return Rewind(child, guard);
    }
    return ApplyTweener(child, guard) && Invoke(child, &TweenCore::onUpdate, guard);
}

}  // namespace engine::detail
