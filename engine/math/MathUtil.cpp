/*
 * Implements the scalar, vector, colour and rotation helpers as free functions without stored
 * state. The clamped forms limit t and pass it to their unclamped partners or to slerp, and the
 * angle functions build on Repeat, which reduces values to one turn. Degenerate input such as a
 * zero length mostly gets a fixed result before a division could produce NaN. Negated comparisons
 * like !(x > 0) send NaN down that same path.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

// Converting an out-of-range double to int is undefined, so the limits are tested first. double
// holds INT_MAX exactly, which float does not.
int SaturateToInt(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (v <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

}  // namespace

int RoundToInt(float value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? 0 : (value > 0 ? INT_MAX : INT_MIN);
    }
    const double v = value;
    double f = std::floor(v);
    const double frac = v - f;
    // Rounds up past the half, or on the half when the floor is odd: -2.5 has floor -3 and goes to
    // -2, while 2.5 has floor 2 and stays there.
    if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) {
        f += 1.0;
    }
    return SaturateToInt(f);
}

int FloorToInt(float value) {
    return SaturateToInt(std::floor(static_cast<double>(value)));
}

int CeilToInt(float value) {
    return SaturateToInt(std::ceil(static_cast<double>(value)));
}

// NaN fails both tests and is returned unchanged, so callers that need a number must replace it
// beforehand.
float Clamp(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
glm::vec2 LerpUnclamped(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * t;
}
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
glm::vec4 LerpUnclamped(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}
glm::quat LerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, t);
}
Color Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    // A negative maxDelta never passes the test above, so it ends here and steps away: from 2 with
    // target 5 and -1 the result is 1.
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test matters for a negative step, where the first comparison fails and delta /
    // distance would divide by zero.
    if (distance <= maxDistanceDelta || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistanceDelta;
}

// floor rather than truncation makes negative t wrap upwards: t = -1 with length 3 gives -1 + 3 =
// 2. The clamp absorbs rounding, though a tiny negative t can still land on length itself, which
// wrap in EulerAngles turns into 0.
float Repeat(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a double-length cycle at its middle: with length 3, t = 4 is one past the peak and gives
// 2, and t = 7 wraps to 1.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Wraps the difference into one turn, then takes the upper half as negative: 350 to 10 gives 20,
// and 10 to 350 gives 340 - 360 = -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    // Aims at current + delta, not at target, to go the short way. From 350 to 10 by 5 this steps
    // towards 370 and returns 355; results are not wrapped and may pass 360.
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // No time has passed, so velocity is left alone too.
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Rational approximation of exp(-x), which stays between 0 and 1 however long the step: x = 1
    // gives 1 / 2.715 = 0.3683 against 0.3679.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    // Limits speed by shortening the distance the spring sees: maxSpeed 2 and smoothTime 0.5 allow
    // 1 unit. If the large default overflows to infinity here, the clamp simply has no effect.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // The spring may not carry past the goal.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = 0.0f;
    }
    return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float changeLength = glm::length(change);
    // Scales the whole vector instead of clamping each component, so the direction of travel is
    // kept.
    if (changeLength > maxChange) {
        change *= maxChange / changeLength;
    }
    const glm::vec3 goal = target;
    const glm::vec3 clampedTarget = current - change;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = clampedTarget + (change + temp) * decay;
    // A positive dot product means output lies beyond goal as seen from current. Velocity is
    // cleared so the next call does not push on past it.
    if (glm::dot(goal - current, output - goal) > 0.0f) {
        output = goal;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger value: near 1000000 it is about 1, so 0.5 apart still
    // matches. Against 0 it shrinks with the other value, and a tiny floor keeps two zeros equal.
    return std::fabs(b - a) < std::max(1e-6f * scale, 1.1754944e-38f * 8.0f);
}

glm::quat Euler(float x, float y, float z) {
    const glm::quat qx = glm::angleAxis(x * kDeg2Rad, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(y * kDeg2Rad, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(z * kDeg2Rad, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::quat Euler(const glm::vec3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

glm::vec3 EulerAngles(const glm::quat& q) {
    const float len = glm::length(q);
    if (!(len > 0.0f)) {
        return glm::vec3(0.0f);
    }
    // M = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(q / len);
    // This element is -sin(x). Rounding can push it just beyond 1, where asin would return NaN.
    const float sinX = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Within about a quarter of a degree of the poles cos(x) nearly vanishes, and both atan2 calls
    // would work on rounding noise.
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so z takes none.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    auto wrap = [](float radians) {
        float degrees = Repeat(radians * kRad2Deg, 360.0f);
        return degrees >= 360.0f ? 0.0f : degrees;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float forwardLength = glm::length(forward);
    if (!(forwardLength > 1e-6f) || !std::isfinite(forwardLength)) {
        return glm::quat(1, 0, 0, 0);
    }
    const glm::vec3 f = forward / forwardLength;
    glm::vec3 right = glm::cross(up, f);
    const float rightLength = glm::length(right);
    // up is parallel to f, or zero, so it cannot fix the roll.
    if (!(rightLength > 1e-6f) || !std::isfinite(rightLength)) {
        return glm::normalize(glm::rotation(glm::vec3(0, 0, 1), f));
    }
    right /= rightLength;
    // Already of unit length, as f and right are perpendicular unit vectors. This tilts up until
    // it is square to forward.
    const glm::vec3 u = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (!(la > 0.0f) || !(lb > 0.0f)) {
        return 0.0f;
    }
    // q and -q are the same rotation, so the sign of the dot product is dropped; dividing by the
    // lengths allows unnormalised input.
    const float d = std::min(std::fabs(glm::dot(a, b)) / (la * lb), 1.0f);
    // acos is coarse near 1, so almost equal rotations are reported as exactly 0, the value
    // RotateTowards tests for. The factor 2 is there because a quaternion holds half the angle.
    return d > 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (!(denominator > 1e-15f)) {
        return 0.0f;
    }
    return std::acos(Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float angle = Angle(from, to);
    // When the cross product has no part along axis, as for opposite directions, the angle stays
    // positive.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Avoids dividing by a zero angle below.
    if (angle == 0.0f) {
        return to;
    }
    // The share of the arc to cover: 30 of 90 degrees gives t = 1/3, and the cap at 1 stops at to.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
