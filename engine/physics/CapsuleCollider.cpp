/*
 * Turns radius, height, axis and scale into a Bullet capsule, its sharing key and its volume.
 * CreateShape, Key and Volume all take their dimensions from Scaled, so the three agree on the
 * same clamped values. The setters report through ShapeChanged so that a registered collider is
 * rebuilt.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

RAGMERGE_REGISTER_COMPONENT(CapsuleCollider)

namespace {
struct Dimensions {
    float radius;
    float cylinder;  // length of the straight part
};

// Bullet wants the length between the cap centres, so both caps come off the scaled height. Radius
// 0.5, height 2, direction 1 at scale (1, 2, 3) gives radius 1.5 and cylinder 4 - 3 = 1; a height
// under twice the radius ends as a sphere.
Dimensions Scaled(float radius, float height, int direction, const glm::vec3& scale) {
    glm::vec3 s = glm::abs(scale);
    int axis = std::clamp(direction, 0, 2);
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(std::abs(radius) * across, 1e-4f);
    float h = std::abs(height) * s[axis];
    return {r, std::max(h - 2.0f * r, 0.0f)};
}
}  // namespace

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Visit("radius", radius_, FieldRange{1e-3, 1e3});
    v.Visit("height", height_, FieldRange{0, 1e3});
    Field(v, "direction", direction_);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    direction_ = std::clamp(direction, 0, 2);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    Dimensions d = Scaled(radius_, height_, direction_, scale);
    switch (std::clamp(direction_, 0, 2)) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(d.radius, d.cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(d.radius, d.cylinder);
        default:
            return std::make_unique<btCapsuleShape>(d.radius, d.cylinder);
    }
}

ShapeKey CapsuleCollider::Key(const glm::vec3& scale) const {
    Dimensions d = Scaled(radius_, height_, direction_, scale);
    // Kinds 3 to 5 keep the axes apart: equal dimensions along X and Y are still different shapes.
    return {3 + std::clamp(direction_, 0, 2), glm::vec3(d.radius, d.cylinder, 0.0f)};
}

float CapsuleCollider::Volume(const glm::vec3& scale) const {
    Dimensions d = Scaled(radius_, height_, direction_, scale);
    // Cylinder plus the one sphere its two caps form, with pi*r^2 factored out.
    return 3.14159265f * d.radius * d.radius * (d.cylinder + 4.0f / 3.0f * d.radius);
}

}  // namespace engine
