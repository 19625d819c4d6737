#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
    RAGMERGE_TYPE(SphereCollider)
public:
    void Fields(FieldVisitor& v) override;

    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    ShapeKey Key(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
