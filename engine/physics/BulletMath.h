/*
 * Translates vectors, quaternions and rigid poses between glm and Bullet, component by component,
 * with no change of units or axes.
 */
#pragma once

// Conversions between glm and Bullet; engine/physics only.

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::bullet {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// glm's constructor takes w first while Bullet's takes it last, so the order differs from ToBt.
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// A rigid pose (no scale).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Applies `local` first and this pose second, so the order of the operands matters.
    Pose operator*(const Pose& local) const {
        return {position + rotation * local.position, rotation * local.rotation};
    }
    // The inverse of R*x + t is R^-1*x - R^-1*t, hence the negated position is rotated too.
    Pose Inverse() const {
        glm::quat inv = glm::inverse(rotation);
        return {inv * -position, inv};
    }
};

inline btTransform ToBt(const Pose& p) {
    return ToBt(p.position, p.rotation);
}
inline Pose ToPose(const btTransform& t) {
    return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

}  // namespace engine::bullet
