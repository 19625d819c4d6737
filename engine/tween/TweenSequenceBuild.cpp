// Building sequences: inserting tweens, callbacks and intervals.

#include "engine/tween/TweenStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/tween/TweenStoreImpl.h"

namespace engine::detail {

// Started sequences are refused because playback walks items while callbacks run. Nested ones are
// refused because the parent has already recorded their length.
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

// The checks come before the first write, so a refused insert leaves both tweens as they were. As
// neither side may be nested and they must differ, parent links cannot form a cycle.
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
    // A join ignores atTime and starts beside the last inserted tween. Negative or non-finite
    // times become 0.
    const float start =
        join ? sequence.lastInsertTime : (std::isfinite(atTime) ? std::max(0.0f, atTime) : 0.0f);
    // From here on Pass, Kill and the queries skip the child, and the parent alone drives it.
    child.nested = true;
    child.parent = sequence.index;
    SequenceItem item;
    item.start = start;
    item.length = ChildLength(child);
    item.child = child.index;
    // Keeps items sorted by start, with equal starts in insertion order. Into starts 0, 1, 1, 2 a
    // new 1 goes before the 2. GotoChildren relies on this order when it fires callbacks.
    const auto at =
        std::upper_bound(sequence.items.begin(), sequence.items.end(), start,
                         [](float t, const SequenceItem& other) { return t < other.start; });
    sequence.items.insert(at, std::move(item));
    // Only a child reaching past the end lengthens the sequence: start 3 with length 2 turns
    // duration 4 into 5 but leaves 10 alone.
    sequence.duration = std::max(sequence.duration, start + ChildLength(child));
    sequence.lastInsertTime = start;
    return true;
}

// Leaves lastInsertTime alone, so a later join still lines up with the last tween and not with
// this callback.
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
    // lower_bound puts a prepended callback ahead of the items already at 0; upper_bound puts the
    // others behind their equals. Prepending shifts nothing.
    const auto at =
        prepend ? std::lower_bound(sequence.items.begin(), sequence.items.end(), item, byStart)
                : std::upper_bound(sequence.items.begin(), sequence.items.end(), item, byStart);
    sequence.items.insert(at, std::move(item));
    // A callback past the end extends the sequence, or playback would not reach it.
    sequence.duration = std::max(sequence.duration, start);
    return true;
}

bool TweenStore::AppendInterval(TweenCore& sequence, float seconds) {
    if (!CheckBuildable(sequence, "appending an interval")) {
        return false;
    }
    // An interval is no item, just extra duration. Unusable values are ignored but still answer
    // true, since false is kept for a sequence that cannot be built.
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
    // Shifting the starts equally keeps the items sorted. With 1 second, starts 0 and 2 become 1
    // and 3.
    for (SequenceItem& item : sequence.items) {
        item.start += seconds;
    }
    sequence.duration += seconds;
    // Moved along with the items, so a later join still meets the tween it refers to.
    sequence.lastInsertTime += seconds;
    return true;
}

}  // namespace engine::detail
