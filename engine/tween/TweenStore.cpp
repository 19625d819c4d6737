// Slots, the update order, and killing, completing, restarting and querying tweens.

#include "engine/tween/TweenStore.h"

#include <algorithm>
#include <limits>

#include "engine/tween/TweenStoreImpl.h"

namespace engine::detail {

TweenStore::TweenStore() {
    slots_.reserve(64);
    active_.reserve(128);
    free_.reserve(64);
    pendingRelease_.reserve(64);
}

// Resolves a handle. KillNow raises the generation at once, so an old handle gets null even after
// its slot holds another tween.
TweenCore* TweenStore::Get(uint32_t index, uint32_t generation) {
    if (index >= slots_.size()) {
        return nullptr;
    }
    TweenCore* core = slots_[index].get();
    return (core->alive && core->generation == generation) ? core : nullptr;
}

// References to a core stay valid while slots_ grows, because each core has its own heap block. A
// recycled slot keeps the generation that Reset preserved.
TweenCore& TweenStore::Allocate(TweenKind kind) {
    uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<TweenCore>());
        slots_.back()->index = index;
        // Kills and releases inside an update must not allocate.
        if (pendingRelease_.capacity() < slots_.size()) {
            // A slot can be pending once at a time, so room for the number of slots is enough for
            // both lists.
            pendingRelease_.reserve(slots_.size() * 2);
            free_.reserve(slots_.size() * 2);
        }
    }
    // Grown by hand to keep the steps large: a full list of 128 gets room for 272.
    if (active_.capacity() < active_.size() + 1) {
        active_.reserve(active_.size() * 2 + 16);
    }
    TweenCore& core = *slots_[index];
    core.alive = true;
    core.kind = kind;
    if (kind == TweenKind::Sequence) {
        core.ease = Ease::Linear;
    }
    // Appending is what makes update order equal creation order, even when the slot index is a
    // recycled one.
    active_.push_back(index);
    return core;
}

void TweenStore::Kill(TweenCore& core, bool complete) {
    if (!core.alive || core.nested) {
        return;
    }
    CallbackScope scope(*this);
    if (complete && !core.completed) {
        Complete(core);
        // Completing may already have killed the tween through autoKill or a callback. If a
        // callback restarted it instead, it is still alive and gets killed below.
        if (!core.alive) {
            return;
        }
    }
    KillNow(core);
}

void TweenStore::KillNow(TweenCore& core) {
    if (!core.alive) {
        return;
    }
    // State changes before onKill runs, so the callback already finds its own handle inactive and
    // a second kill returns early. The new epoch stops a running Advance at its next guard check.
    core.alive = false;
    ++core.generation;
    ++core.epoch;
    core.playing = false;
    // Just queued: callers up the stack still hold references to this core, so it is reset later
    // by ReleasePending.
    pendingRelease_.push_back(core.index);
    if (core.onKill) {
        core.onKill();
    }
    if (core.kind == TweenKind::Sequence) {
        // Kill refuses nested tweens, so they end here together with their parent, after the
        // parent's onKill.
        for (const SequenceItem& item : core.items) {
            if (item.child != kNoSlot) {
                KillNow(*slots_[item.child]);
            }
        }
    }
}

void TweenStore::Complete(TweenCore& core) {
    if (!core.alive || core.nested || core.completed) {
        return;
    }
    CallbackScope scope(*this);
    // Raised before the guard is made, so an Advance that led to this call through a callback sees
    // itself outdated and stops.
    ++core.epoch;
    const Guard guard{&core, core.epoch};
    // Completing skips whatever is left of the delay.
    core.elapsedDelay = core.delay;
    if (!core.started && !Startup(core, guard)) {
        return;
    }
    // Endless loops end with the loop they are in.
    const int64_t finalLoop = core.loops < 0 ? core.loopIndex : core.loops - 1;
    if (core.kind == TweenKind::Tweener) {
        core.loopIndex = finalLoop;
        core.position = core.duration;
        if (!ApplyTweener(core, guard)) {
            return;
        }
    } else {
        // Plays the current loop to its end. The loops between it and the last are skipped, so
        // their callbacks do not run again.
        core.position = core.duration;
        if (!RenderSequence(core, guard)) {
            return;
        }
        const bool flips =
            core.loopType == LoopType::Yoyo && ((finalLoop ^ core.loopIndex) & 1) != 0;
        core.loopIndex = finalLoop;
        // Needed when the last Yoyo loop runs in the other direction. With 4 loops and loop 0
        // current, the last is 3, an odd one, so the sequence has to finish at time 0.
        if (flips && !RenderSequence(core, guard)) {
            return;
        }
    }
    if (!Invoke(core, &TweenCore::onUpdate, guard)) {
        return;
    }
    FinishLoop(core, guard);
}

// Keeps started and the captured values, so a tween that has run goes back to its old start value
// and onStart does not fire again.
void TweenStore::Restart(TweenCore& core) {
    if (!core.alive || core.nested) {
        return;
    }
    CallbackScope scope(*this);
    ++core.epoch;
    const Guard guard{&core, core.epoch};
    core.completed = false;
    core.playing = true;
    core.elapsedDelay = 0.0f;
    if (core.kind == TweenKind::Sequence) {
        if (!Rewind(core, guard)) {
            return;
        }
        // Reset after the rewind succeeded; the children are rendered again by the next update.
        core.loopIndex = 0;
        core.position = 0.0f;
        return;
    }
    core.loopIndex = 0;
    core.position = 0.0f;
    if (core.started) {
        ApplyTweener(core, guard);
    }
}

int TweenStore::KillAll(bool complete) {
    CallbackScope scope(*this);
    int killed = 0;
    // Fixed before the loop, so tweens created by callbacks of the killed ones survive.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& core = *slots_[active_[i]];
        if (core.alive && !core.nested) {
            Kill(core, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenStore::KillTarget(const void* target, bool complete) {
    // Null is refused so that tweens without a target are not killed as a group.
    if (target == nullptr) {
        return 0;
    }
    CallbackScope scope(*this);
    int killed = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& core = *slots_[active_[i]];
        if (core.alive && !core.nested && core.target == target) {
            Kill(core, complete);
            ++killed;
        }
    }
    return killed;
}

bool TweenStore::IsTweening(const void* target) const {
    if (target == nullptr) {
        return false;
    }
    for (uint32_t index : active_) {
        const TweenCore& core = *slots_[index];
        if (core.alive && !core.nested && !core.completed && core.target == target) {
            return true;
        }
    }
    return false;
}

int TweenStore::ActiveCount() const {
    int count = 0;
    for (uint32_t index : active_) {
        const TweenCore& core = *slots_[index];
        count += (core.alive && !core.nested) ? 1 : 0;
    }
    return count;
}

void TweenStore::ReleasePending() {
    if (pendingRelease_.empty()) {
        return;
    }
    // Destroying closures may run user destructors that call back in; hold the release off.
    ++callbackDepth_;
    // The size is read again on each turn because a closure's destructor may kill further tweens,
    // which join this list and are reset in the same run.
    for (size_t i = 0; i < pendingRelease_.size(); ++i) {
        Reset(*slots_[pendingRelease_[i]]);
    }
    // Nested tweens leave the order too, as their parent drives them. This has to precede the
    // freeing below, or Allocate could list a slot twice.
    std::erase_if(active_, [this](uint32_t index) {
        const TweenCore& core = *slots_[index];
        return !core.alive || core.nested;
    });
    for (uint32_t index : pendingRelease_) {
        if (!slots_[index]->alive) {
            free_.push_back(index);
        }
    }
    pendingRelease_.clear();
    --callbackDepth_;
}

// Generation and epoch outlive the reset; starting them over would let old handles match again.
// The item vector is moved out and back to keep its capacity for the next sequence.
void TweenStore::Reset(TweenCore& core) {
    const uint32_t index = core.index;
    const uint32_t generation = core.generation;
    const uint32_t epoch = core.epoch;
    std::vector<SequenceItem> items = std::move(core.items);
    items.clear();
    core = TweenCore{};
    core.index = index;
    core.generation = generation;
    core.epoch = epoch;
    core.items = std::move(items);
}

TweenCore& TweenStore::Root(TweenCore& core) {
    TweenCore* c = &core;
    // Climbs through parent links to the outermost sequence; a tween that is not nested is its own
    // root.
    while (c->nested && c->parent != kNoSlot) {
        c = slots_[c->parent].get();
    }
    return *c;
}

float TweenStore::ChildLength(const TweenCore& child) const {
    // Endless loops count once, in agreement with NestedTargetAt. Delay 0.5, duration 2 and 3
    // loops give 6.5, as the delay is not repeated.
    const float loops = child.loops < 0 ? 1.0f : static_cast<float>(child.loops);
    return child.delay + child.duration * loops;
}

float TweenStore::FullDuration(const TweenCore& core) const {
    if (core.loops < 0) {
        return std::numeric_limits<float>::infinity();
    }
    // Leaves the delay out, unlike ChildLength.
    return core.duration * static_cast<float>(core.loops);
}

float TweenStore::Elapsed(const TweenCore& core, bool includeLoops) const {
    if (!core.started) {
        return 0.0f;
    }
    if (!includeLoops) {
        return core.position;
    }
    // Loop 2 with duration 1.5 and position 0.5 gives 3.5. The product is formed in double to keep
    // precision at high loop counts.
    return static_cast<float>(static_cast<double>(core.loopIndex) * core.duration) + core.position;
}

}  // namespace engine::detail
