#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color.h"

// Scalar, vector and rotation helpers in the engine's frame: Y up, +Z forward, +X right
// (left-handed). Rotations are glm quaternions; angles in this API are degrees unless a name
// says otherwise.
namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Nearest integer, halves to even (0.5 -> 0, 1.5 -> 2, -2.5 -> -2). NaN gives 0; values beyond
// the int range saturate.
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

// Lerp clamps t to [0, 1]; LerpUnclamped extrapolates.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec2 LerpUnclamped(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t);
glm::vec4 LerpUnclamped(const glm::vec4& a, const glm::vec4& b, float t);
// Spherical, along the shorter arc.
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat LerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
Color LerpUnclamped(const Color& a, const Color& b, float t);

// Where t lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

// Steps current towards target by at most maxDelta; never passes the target. A negative
// maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
// As MoveTowards for angles in degrees, going the short way round.
float MoveTowardsAngle(float current, float target, float maxDelta);
// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Wraps t into [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);

// Critically damped spring towards target; velocity is carried between calls by the caller.
// smoothTime is roughly the time to reach the target; deltaTime > 0.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 3.4e38f);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float deltaTime, float maxSpeed = 3.4e38f);

// True when a and b differ by less than a few float epsilons relative to their size.
bool Approximately(float a, float b);

// Rotation by Euler angles in degrees: about z first, then x, then y (q = qy * qx * qz).
glm::quat Euler(float x, float y, float z);
glm::quat Euler(const glm::vec3& degrees);
// Inverse of Euler: angles in degrees, each in [0, 360). At the poles (x = +-90) z is 0.
glm::vec3 EulerAngles(const glm::quat& q);

// Rotation whose +Z points along forward and whose +Y lies in the plane of forward and up.
// A zero forward gives identity; a forward parallel to up turns +Z onto forward by the
// shortest arc.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

// Angle between two rotations in degrees, [0, 180].
float Angle(const glm::quat& a, const glm::quat& b);
// Angle between two directions in degrees, [0, 180]; 0 if either is zero.
float Angle(const glm::vec3& from, const glm::vec3& to);
// Angle from `from` to `to` in degrees, positive when turning about +axis (Z to X about +Y
// is +90).
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
// Turns from towards to by at most maxDegrees; never passes to.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

}  // namespace engine
