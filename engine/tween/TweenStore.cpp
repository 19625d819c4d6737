#include "engine/tween/TweenStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

#include <glm/ext/quaternion_exponential.hpp>

namespace engine::detail {

namespace {

// A looping sequence far shorter than the frame would otherwise spin for ever.
constexpr int kMaxWrapsPerUpdate = 10000;

void Refuse(const char* message) {
    std::fprintf(stderr, "tween: %s\n", message);
}

float SanitizeDelta(float delta) {
    return (delta > 0.0f && std::isfinite(delta)) ? delta : 0.0f;
}

}  // namespace

struct TweenStore::Guard {
    TweenCore* root;
    uint32_t epoch;
    bool Ok() const { return root->alive && root->epoch == epoch; }
};

// Slots are only recycled when the outermost scope closes.
struct TweenStore::CallbackScope {
    TweenStore& store;
    explicit CallbackScope(TweenStore& s) : store(s) { ++store.callbackDepth_; }
    ~CallbackScope() {
        if (--store.callbackDepth_ == 0) {
            store.ReleasePending();
        }
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

TweenStore::TweenStore() {
    slots_.reserve(64);
    active_.reserve(128);
    free_.reserve(64);
    pendingRelease_.reserve(64);
}

TweenCore* TweenStore::Get(uint32_t index, uint32_t generation) {
    if (index >= slots_.size()) {
        return nullptr;
    }
    TweenCore* core = slots_[index].get();
    return (core->alive && core->generation == generation) ? core : nullptr;
}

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
            pendingRelease_.reserve(slots_.size() * 2);
            free_.reserve(slots_.size() * 2);
        }
    }
    if (active_.capacity() < active_.size() + 1) {
        active_.reserve(active_.size() * 2 + 16);
    }
    TweenCore& core = *slots_[index];
    core.alive = true;
    core.kind = kind;
    if (kind == TweenKind::Sequence) {
        core.ease = Ease::Linear;
    }
    active_.push_back(index);
    return core;
}

void TweenStore::Update(float scaledDelta, float unscaledDelta) {
    Pass(false, SanitizeDelta(scaledDelta), SanitizeDelta(unscaledDelta));
}

void TweenStore::FixedUpdate(float fixedDelta) {
    const float delta = SanitizeDelta(fixedDelta);
    Pass(true, delta, delta);
}

void TweenStore::Pass(bool fixed, float scaledDelta, float unscaledDelta) {
    if (updating_) {
        Refuse("update requested from inside a tween callback; ignored");
        return;
    }
    CallbackScope scope(*this);
    updating_ = true;
    // Tweens created by callbacks during this pass wait for the next one.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& core = *slots_[active_[i]];
        if (!core.alive || core.nested || fixed != (core.updateType == UpdateType::Fixed)) {
            continue;
        }
        Advance(core, core.updateType == UpdateType::Unscaled ? unscaledDelta : scaledDelta);
    }
    updating_ = false;
}

bool TweenStore::Invoke(const std::function<void()>& fn, const Guard& guard) {
    if (fn) {
        fn();
    }
    return guard.Ok();
}

bool TweenStore::Invoke(TweenCore& core, std::function<void()> TweenCore::*callback,
                        const Guard& guard) {
    std::function<void()>& slot = core.*callback;
    if (!slot) {
        return guard.Ok();
    }
    // Run a moved-out copy so the callback may replace itself; put it back unless it did.
    const uint32_t edits = core.callbackEdits;
    std::function<void()> running;
    running.swap(slot);
    running();
    if (core.callbackEdits == edits) {
        slot.swap(running);
    }
    return guard.Ok();
}

bool TweenStore::Startup(TweenCore& core, const Guard& guard) {
    core.started = true;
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
    core.endValue = core.startValue;
    core.startValue = fromValue;
    Guard guard{&core, core.epoch};
    ApplyTweener(core, guard);
}

bool TweenStore::ApplyTweener(TweenCore& core, const Guard& guard) {
    const bool backwards = core.loopType == LoopType::Yoyo && (core.loopIndex & 1) != 0;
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
                    if (increments > 0.0f) {
                        const glm::quat step = to * glm::inverse(from);
                        from = glm::normalize(glm::pow(step, increments) * from);
                        to = glm::normalize(step * from);
                    }
                    accessor.set(glm::slerp(from, to, eased));
                } else {
                    const glm::vec4 change = core.endValue - core.startValue;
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
    const Guard guard{&core, core.epoch};
    if (core.elapsedDelay < core.delay) {
        core.elapsedDelay += delta;
        if (core.elapsedDelay < core.delay) {
            return;
        }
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
    if (!(core.duration > 0.0f)) {
        core.position = 0.0f;
        if (core.loops >= 0) {
            core.loopIndex = core.loops - 1;
            done = true;
        }
    } else {
        core.position += delta;
        if (core.position >= core.duration) {
            const double laps = std::floor(static_cast<double>(core.position) / core.duration);
            if (core.loops < 0 || core.loopIndex + static_cast<int64_t>(laps) < core.loops) {
                core.loopIndex += static_cast<int64_t>(laps);
                core.position = static_cast<float>(core.position - laps * core.duration);
                if (core.position >= core.duration || core.position < 0.0f) {
                    core.position = 0.0f;
                }
            } else {
                core.loopIndex = core.loops - 1;
                core.position = core.duration;
                done = true;
            }
        }
    }
    if (!ApplyTweener(core, guard) || !Invoke(core, &TweenCore::onUpdate, guard)) {
        return false;
    }
    return done ? FinishLoop(core, guard) : true;
}

bool TweenStore::AdvanceSequence(TweenCore& core, float delta, const Guard& guard) {
    bool done = false;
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
            core.position = core.duration;
            if (!RenderSequence(core, guard)) {
                return false;
            }
            if (core.loops >= 0 && core.loopIndex + 1 >= core.loops) {
                done = true;
                break;
            }
            ++core.loopIndex;
            core.position = 0.0f;
            if (!WrapSequence(core, guard)) {
                return false;
            }
            if (wraps >= kMaxWrapsPerUpdate) {
                break;
            }
        }
    }
    if (!Invoke(core, &TweenCore::onUpdate, guard)) {
        return false;
    }
    return done ? FinishLoop(core, guard) : true;
}

bool TweenStore::FinishLoop(TweenCore& core, const Guard& guard) {
    core.completed = true;
    if (!Invoke(core, &TweenCore::onComplete, guard)) {
        return false;
    }
    if (core.autoKill) {
        KillNow(core);
    }
    return true;
}

bool TweenStore::RenderSequence(TweenCore& sequence, const Guard& guard) {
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

bool TweenStore::GotoChildren(TweenCore& sequence, float time, const Guard& guard) {
    const float last = sequence.sequenceTime;
    std::vector<SequenceItem>& items = sequence.items;
    if (time >= last) {
        for (size_t i = 0; i < items.size(); ++i) {
            const SequenceItem& item = items[i];
            if (item.child == kNoSlot) {
                if (last < item.start && item.start <= time && !Invoke(item.callback, guard)) {
                    return false;
                }
                continue;
            }
            TweenCore& child = *slots_[item.child];
            if (time < item.start && !child.touched) {
                continue;
            }
            const float local = std::clamp(time - item.start, 0.0f, item.length);
            if (!GotoNested(child, local, guard)) {
                return false;
            }
        }
    } else {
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
    sequence.sequenceTime = time;
    return true;
}

bool TweenStore::GotoNested(TweenCore& child, float local, const Guard& guard) {
    if (child.touched && child.lastLocal == local) {
        return true;
    }
    float time = local - child.delay;
    if (time < 0.0f) {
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

    // Endless loops inside a sequence play once.
    const int64_t loops = child.loops < 0 ? 1 : child.loops;
    int64_t targetLoop = loops - 1;
    float targetPosition = 0.0f;
    bool done = true;
    if (child.duration > 0.0f) {
        const double laps = std::floor(static_cast<double>(time) / child.duration);
        if (laps >= static_cast<double>(loops)) {
            targetPosition = child.duration;
        } else {
            targetLoop = static_cast<int64_t>(laps);
            targetPosition =
                std::clamp(static_cast<float>(time - laps * child.duration), 0.0f, child.duration);
            done = false;
        }
    }

    if (child.kind == TweenKind::Tweener) {
        child.loopIndex = targetLoop;
        child.position = targetPosition;
        if (!ApplyTweener(child, guard)) {
            return false;
        }
    } else {
        if (child.duration > 0.0f) {
            while (child.loopIndex < targetLoop) {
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
            while (child.loopIndex > targetLoop) {
                child.position = 0.0f;
                if (!RenderSequence(child, guard)) {
                    return false;
                }
                --child.loopIndex;
                child.position = child.duration;
                // Stepping back into a restarted loop finds it at its end.
                if (child.loopType != LoopType::Yoyo &&
                    !GotoChildren(child, child.duration, guard)) {
                    return false;
                }
            }
        }
        child.position = targetPosition;
        if (!RenderSequence(child, guard)) {
            return false;
        }
    }
    if (!Invoke(child, &TweenCore::onUpdate, guard)) {
        return false;
    }
    if (!done) {
        child.completed = false;
    } else if (!child.completed) {
        child.completed = true;
        if (!Invoke(child, &TweenCore::onComplete, guard)) {
            return false;
        }
    }
    return true;
}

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
    sequence.sequenceTime = -1.0f;
    return true;
}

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

void TweenStore::Kill(TweenCore& core, bool complete) {
    if (!core.alive || core.nested) {
        return;
    }
    CallbackScope scope(*this);
    if (complete && !core.completed) {
        Complete(core);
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
    core.alive = false;
    ++core.generation;
    ++core.epoch;
    core.playing = false;
    pendingRelease_.push_back(core.index);
    if (core.onKill) {
        core.onKill();
    }
    if (core.kind == TweenKind::Sequence) {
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
    ++core.epoch;
    const Guard guard{&core, core.epoch};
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
        core.position = core.duration;
        if (!RenderSequence(core, guard)) {
            return;
        }
        const bool flips =
            core.loopType == LoopType::Yoyo && ((finalLoop ^ core.loopIndex) & 1) != 0;
        core.loopIndex = finalLoop;
        if (flips && !RenderSequence(core, guard)) {
            return;
        }
    }
    if (!Invoke(core, &TweenCore::onUpdate, guard)) {
        return;
    }
    FinishLoop(core, guard);
}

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
    for (size_t i = 0; i < pendingRelease_.size(); ++i) {
        Reset(*slots_[pendingRelease_[i]]);
    }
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
    while (c->nested && c->parent != kNoSlot) {
        c = slots_[c->parent].get();
    }
    return *c;
}

float TweenStore::ChildLength(const TweenCore& child) const {
    const float loops = child.loops < 0 ? 1.0f : static_cast<float>(child.loops);
    return child.delay + child.duration * loops;
}

float TweenStore::FullDuration(const TweenCore& core) const {
    if (core.loops < 0) {
        return std::numeric_limits<float>::infinity();
    }
    return core.duration * static_cast<float>(core.loops);
}

float TweenStore::Elapsed(const TweenCore& core, bool includeLoops) const {
    if (!core.started) {
        return 0.0f;
    }
    if (!includeLoops) {
        return core.position;
    }
    return static_cast<float>(static_cast<double>(core.loopIndex) * core.duration) + core.position;
}

bool TweenStore::CheckBuildable(const TweenCore& sequence, const char* what) const {
    if (sequence.kind != TweenKind::Sequence) {
        std::fprintf(stderr, "tween: %s: not a sequence\n", what);
        return false;
    }
    if (sequence.started) {
        std::fprintf(stderr, "tween: %s: the sequence has already started playing\n", what);
        return false;
    }
    if (sequence.nested) {
        std::fprintf(stderr, "tween: %s: the sequence is already nested in another\n", what);
        return false;
    }
    return true;
}

bool TweenStore::Insert(TweenCore& sequence, float atTime, TweenCore& child, bool join) {
    if (!CheckBuildable(sequence, "adding a tween")) {
        return false;
    }
    if (&child == &sequence) {
        Refuse("adding a tween: a sequence cannot contain itself");
        return false;
    }
    if (child.nested) {
        Refuse("adding a tween: it already belongs to a sequence");
        return false;
    }
    if (child.started || child.elapsedDelay > 0.0f || child.completed) {
        Refuse("adding a tween: it has already started playing");
        return false;
    }
    const float start =
        join ? sequence.lastInsertTime : (std::isfinite(atTime) ? std::max(0.0f, atTime) : 0.0f);
    child.nested = true;
    child.parent = sequence.index;
    SequenceItem item;
    item.start = start;
    item.length = ChildLength(child);
    item.child = child.index;
    const auto at =
        std::upper_bound(sequence.items.begin(), sequence.items.end(), start,
                         [](float t, const SequenceItem& other) { return t < other.start; });
    sequence.items.insert(at, std::move(item));
    sequence.duration = std::max(sequence.duration, start + ChildLength(child));
    sequence.lastInsertTime = start;
    return true;
}

bool TweenStore::InsertCallback(TweenCore& sequence, float atTime, std::function<void()> callback,
                                bool prepend) {
    if (!CheckBuildable(sequence, "adding a callback")) {
        return false;
    }
    if (!callback) {
        Refuse("adding a callback: the callback is empty");
        return false;
    }
    const float start = prepend ? 0.0f : (std::isfinite(atTime) ? std::max(0.0f, atTime) : 0.0f);
    SequenceItem item;
    item.start = start;
    item.callback = std::move(callback);
    auto byStart = [](const SequenceItem& a, const SequenceItem& b) { return a.start < b.start; };
    const auto at =
        prepend ? std::lower_bound(sequence.items.begin(), sequence.items.end(), item, byStart)
                : std::upper_bound(sequence.items.begin(), sequence.items.end(), item, byStart);
    sequence.items.insert(at, std::move(item));
    sequence.duration = std::max(sequence.duration, start);
    return true;
}

bool TweenStore::AppendInterval(TweenCore& sequence, float seconds) {
    if (!CheckBuildable(sequence, "appending an interval")) {
        return false;
    }
    if (seconds > 0.0f && std::isfinite(seconds)) {
        sequence.duration += seconds;
    }
    return true;
}

bool TweenStore::PrependInterval(TweenCore& sequence, float seconds) {
    if (!CheckBuildable(sequence, "prepending an interval")) {
        return false;
    }
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        return true;
    }
    for (SequenceItem& item : sequence.items) {
        item.start += seconds;
    }
    sequence.duration += seconds;
    sequence.lastInsertTime += seconds;
    return true;
}

}  // namespace engine::detail
