#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// What makes two Bullet shapes the same: colliders whose keys are equal share one shape.
struct ShapeKey {
    int kind = 0;
    glm::vec3 size{0.0f};
    bool operator==(const ShapeKey&) const = default;
};

// A collision shape on an object, scaled by the object's world scale. It belongs to the nearest
// enabled Rigidbody on its object or above it, else it is static. A trigger detects overlaps
// (OnTriggerEnter) and never pushes; it is a volume of its own even on a body, following the
// object's pose from one step to the next. Disabling the component removes the shape.
class Collider : public Behaviour {
    RAGMERGE_TYPE(Collider)
public:
    ~Collider() override;
    void Fields(FieldVisitor& v) override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);
    // Centre of the shape in the object's local (unscaled) coordinates.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // Bullet surface values; a pair combines them by product (0.8 × 0.8 ≈ 0.64).
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider is part of (or the one a trigger rides on); null when static.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    // Marks the shape for rebuilding before the next step or query.
    void ShapeChanged();
    // A new Bullet shape for the given world scale of the object.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    // The key of the shape CreateShape makes at that scale.
    virtual ShapeKey Key(const glm::vec3& scale) const = 0;
    // Volume at that scale, for the compound's centre of mass.
    virtual float Volume(const glm::vec3& scale) const = 0;

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    float friction_ = 0.8f;
    float bounciness_ = 0.0f;

    // Physics-side state, managed by PhysicsWorld while registered.
    PhysicsWorld* physics_ = nullptr;
    Rigidbody* owner_ = nullptr;                 // body whose shape this is part of
    btCollisionShape* shape_ = nullptr;          // shared, held by PhysicsWorld's shape cache
    std::unique_ptr<btCollisionObject> object_;  // static collider or trigger volume
    std::size_t index_ = 0;                      // slot in PhysicsWorld's standalone list
    int layer_ = -1;
    std::uint64_t signature_ = 0;
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 syncedScale_{1.0f};
    int childIndex_ = -1;      // index in the owner's compound
    bool standalone_ = false;  // has its own collision object
    bool queued_ = false;
};

}  // namespace engine
