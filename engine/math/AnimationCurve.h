#pragma once

#include <vector>

namespace engine {

// One key of an AnimationCurve. Tangents are slopes (value per unit of time); an infinite
// tangent on either side of a segment holds the segment's first value (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// Piecewise cubic Hermite curve over keys sorted by time. Outside the first and last key the
// value is clamped to the end key's value; an empty curve evaluates to 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time (stable for equal times).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Zero tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);

    float Evaluate(float time) const;

    // Inserts in time order and answers the key's index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    void SetKeys(std::vector<Keyframe> keys);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
