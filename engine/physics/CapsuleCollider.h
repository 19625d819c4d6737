#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along the local axis `direction` (0 X, 1 Y, 2 Z). `height` is the
// full length including both caps (never less than 2·radius); it scales with that axis, the
// radius with the larger of the other two.
class CapsuleCollider : public Collider {
    RAGMERGE_TYPE(CapsuleCollider)
public:
    void Fields(FieldVisitor& v) override;

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int direction);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    ShapeKey Key(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
