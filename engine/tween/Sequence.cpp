/*
 * Builds a sequence's timeline through a handle. Append, Join and Insert choose a time and go
 * through Place, which checks both handles before the store links the tween in; the interval and
 * callback methods call the store directly. Each call locks the handle afresh, and an inactive
 * sequence leaves the chain usable, since the same object is returned.
 */
#include "engine/tween/Sequence.h"

#include <cstdio>

#include "engine/tween/TweenStore.h"

namespace engine {

Sequence& Sequence::Place(float atTime, const Tween& tween, bool join, const char* what) {
    std::shared_ptr<detail::TweenStore> store;
    detail::TweenCore* sequence = Lock(store);
    if (!sequence) {
        std::fprintf(stderr, "tween: %s: the sequence is no longer active\n", what);
        return *this;
    }
    std::shared_ptr<detail::TweenStore> childStore;
    detail::TweenCore* child = tween.Lock(childStore);
    if (!child) {
        std::fprintf(stderr, "tween: %s: the tween is not active\n", what);
        return *this;
    }
    // A core belongs to one store, so a tween from another manager cannot be linked into this
    // timeline.
    if (childStore != store) {
        std::fprintf(stderr, "tween: %s: the tween belongs to another manager\n", what);
        return *this;
    }
    store->Insert(*sequence, atTime, *child, join);
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    std::shared_ptr<detail::TweenStore> store;
    const detail::TweenCore* sequence = Lock(store);
    // The end is read before the new tween is placed: on a 1.5 second timeline it starts at 1.5.
    // For an inactive sequence the 0 has no effect, as Place locks again, reports it and returns.
    return Place(sequence ? sequence->duration : 0.0f, tween, false, "Append");
}

Sequence& Sequence::Join(const Tween& tween) {
    return Place(0.0f, tween, true, "Join");
}

Sequence& Sequence::Insert(float atTimeSeconds, const Tween& tween) {
    return Place(atTimeSeconds, tween, false, "Insert");
}

Sequence& Sequence::AppendInterval(float seconds) {
    std::shared_ptr<detail::TweenStore> store;
    // An inactive sequence is skipped without a message, unlike in Place.
    if (detail::TweenCore* sequence = Lock(store)) {
        store->AppendInterval(*sequence, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* sequence = Lock(store)) {
        store->PrependInterval(*sequence, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* sequence = Lock(store)) {
        store->InsertCallback(*sequence, sequence->duration, std::move(callback), false);
    }
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* sequence = Lock(store)) {
        // The last argument is what sets this apart from InsertCallback at 0: it puts the callback
        // ahead of what is already there.
        store->InsertCallback(*sequence, 0.0f, std::move(callback), true);
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atTimeSeconds, std::function<void()> callback) {
    std::shared_ptr<detail::TweenStore> store;
    if (detail::TweenCore* sequence = Lock(store)) {
        store->InsertCallback(*sequence, atTimeSeconds, std::move(callback), false);
    }
    return *this;
}

}  // namespace engine
