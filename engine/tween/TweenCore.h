#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color.h"
#include "engine/math/Ease.h"
#include "engine/tween/TweenTypes.h"

// Manager-owned state of one tween or sequence. Only engine/tween touches it; everyone else
// goes through Tween / Sequence handles.
namespace engine::detail {

inline constexpr uint32_t kNoSlot = 0xffffffffu;

enum class TweenKind : uint8_t { Tweener, Sequence };

template <class T>
struct TweenAccessor {
    std::function<T()> get;
    std::function<void(T)> set;
};

using AnyTweenAccessor =
    std::variant<std::monostate, TweenAccessor<float>, TweenAccessor<glm::vec2>,
                 TweenAccessor<glm::vec3>, TweenAccessor<glm::vec4>, TweenAccessor<Color>,
                 TweenAccessor<glm::quat>>;

// One entry on a sequence's timeline: a nested tween (child != kNoSlot) or a callback.
struct SequenceItem {
    float start = 0.0f;   // seconds into one loop of the sequence
    float length = 0.0f;  // nested tween's delay + all its loops; 0 for a callback
    uint32_t child = kNoSlot;
    std::function<void()> callback;
};

struct TweenCore {
    uint32_t index = 0;
    uint32_t generation = 1;  // bumped on kill, so old handles stop matching
    uint32_t epoch = 0;       // bumped on every jump (kill, complete, restart) to stop stale work
    bool alive = false;
    bool nested = false;
    uint32_t parent = kNoSlot;
    TweenKind kind = TweenKind::Tweener;

    // Settings.
    float duration = 0.0f;  // one loop, seconds; for a sequence the length of its timeline
    float delay = 0.0f;
    int loops = 1;  // kInfiniteLoops for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    float overshootOrAmplitude = kDefaultEaseOvershoot;
    float period = kDefaultEasePeriod;
    UpdateType updateType = UpdateType::Normal;
    bool autoKill = true;
    const void* target = nullptr;

    // Playback state.
    bool playing = true;
    bool started = false;         // delay over and OnStart sent
    bool valuesCaptured = false;  // start/end values known
    bool completed = false;
    float elapsedDelay = 0.0f;
    int64_t loopIndex = 0;
    float position = 0.0f;  // within the current loop, [0, duration]

    // Inside a sequence: last local time the parent drove this tween to.
    bool touched = false;
    float lastLocal = 0.0f;

    uint32_t callbackEdits = 0;  // bumped whenever a handle sets a callback
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // Tweener values, kept as vec4 (a quaternion as x, y, z, w).
    AnyTweenAccessor accessor;
    glm::vec4 startValue{0.0f};
    glm::vec4 endValue{0.0f};

    // Sequence timeline, sorted by start (stable for equal starts).
    std::vector<SequenceItem> items;
    float lastInsertTime = 0.0f;
    float sequenceTime = -1.0f;  // last eased time rendered; -1 before the first render
};

// Tweened values travel as vec4; a quaternion as (x, y, z, w).
inline glm::vec4 ToVec4(float v) {
    return {v, 0.0f, 0.0f, 0.0f};
}
inline glm::vec4 ToVec4(const glm::vec2& v) {
    return {v.x, v.y, 0.0f, 0.0f};
}
inline glm::vec4 ToVec4(const glm::vec3& v) {
    return {v.x, v.y, v.z, 0.0f};
}
inline glm::vec4 ToVec4(const glm::vec4& v) {
    return v;
}
inline glm::vec4 ToVec4(const Color& v) {
    return v.ToVec4();
}
inline glm::vec4 ToVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

template <class T>
T FromVec4(const glm::vec4& v) {
    if constexpr (std::is_same_v<T, float>) {
        return v.x;
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        return {v.x, v.y};
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        return {v.x, v.y, v.z};
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        return v;
    } else if constexpr (std::is_same_v<T, Color>) {
        return Color(v);
    } else {
        static_assert(std::is_same_v<T, glm::quat>);
        return glm::quat(v.w, v.x, v.y, v.z);
    }
}

}  // namespace engine::detail
