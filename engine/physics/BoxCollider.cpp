/*
 * Turns a box's full extents and the object's scale into a Bullet box shape, a matching key for
 * sharing it and a volume.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    Field(v, "size", size_);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(1e-4f));
    return std::make_unique<btBoxShape>(bullet::ToBt(half));
}

ShapeKey BoxCollider::Key(const glm::vec3& scale) const {
    // Has to use the same formula as CreateShape, since colliders with equal keys share one shape:
    // size (2, 1, 1) at scale (-3, 1, 1) gives (3, 0.5, 0.5).
    return {1, glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(1e-4f))};
}

float BoxCollider::Volume(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(size_ * scale);
    return s.x * s.y * s.z;
}

}  // namespace engine
