/*
 * Builds keyed curves and samples them as cubic Hermite segments. The constructor and the factory
 * functions hand their keys to SetKeys, which sorts them, and AddKey inserts at the sorted place,
 * so Evaluate can find its segment by binary search without checking the order. Keys of equal time
 * keep the order they came in, which lets a curve jump.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

bool KeyTimeLess(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    // A zero time span would make the slope divide by zero, so the curve becomes a single key that
    // yields valueStart at every time.
    if (timeStart == timeEnd) {
        return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    }
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, 0.0f, slope}, Keyframe{timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve(
        {Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    }
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(), KeyTimeLess);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // upper_bound lands after keys of the same time, as the stable sort does: adding time 1 to
    // keys at 0, 1, 1, 2 gives index 3.
    const auto index =
        std::upper_bound(keys_.begin(), keys_.end(), key, KeyTimeLess) - keys_.begin();
    keys_.insert(keys_.begin() + index, key);
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value, 0.0f, 0.0f});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    if (std::isnan(time) || time <= keys_.front().time) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // First key strictly after time; the segment is [next - 1, next].
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0, 0, 0}, KeyTimeLess);
    // The early returns leave front.time < time < back.time, so next is neither begin() nor end()
    // and next - 1 exists.
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    const float dt = k1.time - k0.time;
    if (!(dt > 0.0f)) {
        return k1.value;
    }
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) {
        return k0.value;
    }
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt. Values 0 and
    // 10, dt 2 and both slopes 5 give at s = 0.5: 0.125 * 2 * 5 + 0.5 * 10 - 0.125 * 2 * 5 = 5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
