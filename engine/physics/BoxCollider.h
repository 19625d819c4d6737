#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full extents, local units) around `center`.
class BoxCollider : public Collider {
    RAGMERGE_TYPE(BoxCollider)
public:
    void Fields(FieldVisitor& v) override;

    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    ShapeKey Key(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
