#pragma once

// Shared by the TweenStore files only.

#include <cmath>
#include <cstdio>

#include "engine/tween/TweenStore.h"

namespace engine::detail {

// A looping sequence far shorter than the frame would otherwise spin for ever.
constexpr int kMaxWrapsPerUpdate = 10000;

inline void Refuse(const char* message) {
    std::fprintf(stderr, "tween: %s\n", message);
}

inline float SanitizeDelta(float delta) {
    return (delta > 0.0f && std::isfinite(delta)) ? delta : 0.0f;
}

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

}  // namespace engine::detail
