/*
 * Supplies a sphere's collision shape, cache key and volume, all from one scaled radius so that
 * they agree.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

RAGMERGE_REGISTER_COMPONENT(SphereCollider)

namespace {
float ScaledRadius(float radius, const glm::vec3& scale) {
    glm::vec3 s = glm::abs(scale);
    // Taking absolute values keeps mirrored scales positive, and the floor prevents a zero-sized
    // sphere: radius 0.5 with scale (1, -3, 2) gives 1.5.
    return std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), 1e-4f);
}
}  // namespace

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Visit("radius", radius_, FieldRange{1e-3, 1e3});
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(radius_, scale));
}

ShapeKey SphereCollider::Key(const glm::vec3& scale) const {
    // Radius 0.5 at scale 2 equals radius 1 at scale 1 here.
    return {2, glm::vec3(ScaledRadius(radius_, scale), 0.0f, 0.0f)};
}

float SphereCollider::Volume(const glm::vec3& scale) const {
    float r = ScaledRadius(radius_, scale);
    // The factor is 4/3 pi.
    return 4.18879f * r * r * r;
}

}  // namespace engine
