#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class btRigidBody;
class btTypedConstraint;
class btTransform;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Ties the Rigidbody on this object to `connectedBody` (or to its current place in the world
// when that is null). The rest pose (where every angle is 0) is the pose of both bodies when the
// joint is first built, and again after the connected body, an anchor or an axis changes; limit
// changes keep it. Limits are measured from there.
// The joined pair never collides unless enableCollision is set. Removing the component (or
// either body) removes the constraint.
class Joint : public Component {
    RAGMERGE_TYPE(Joint)
public:
    ~Joint() override;
    void Fields(FieldVisitor& v) override;

    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // Joint point in this object's local coordinates.
    const glm::vec3& anchor() const { return anchor_; }
    void SetAnchor(const glm::vec3& anchor);
    // Joint point in the connected body's local coordinates (world when there is none); only
    // used when autoConfigureConnectedAnchor is off, else it is where `anchor` is at build time.
    const glm::vec3& connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const glm::vec3& anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool value);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool value);

    // The Rigidbody this joint moves (the one on its object); null if there is none.
    Rigidbody* body() const;
    bool IsBuilt() const { return constraint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint();
    // Rebuilds the constraint before the next step or query, from a new rest pose.
    void SettingsChanged();
    // Rebuilds it keeping the rest pose.
    void LimitsChanged();
    // Columns: the joint frame's axes in this object's local coordinates (orthonormal).
    virtual glm::mat3 FrameBasis() const { return glm::mat3(1.0f); }
    // frameA/frameB: the joint frame in each body's frame, coinciding at the rest pose.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(
        btRigidBody& a, btRigidBody& b, const btTransform& frameA,
        const btTransform& frameB) const = 0;
    btTypedConstraint* constraint() const { return constraint_.get(); }

    // Basis with `primary` as column `primaryColumn` and `secondary` (made orthogonal) as
    // column `secondaryColumn`; falls back to any perpendicular when they are parallel.
    static glm::mat3 BasisFromAxes(glm::vec3 primary, int primaryColumn, glm::vec3 secondary,
                                   int secondaryColumn);

private:
    friend class PhysicsWorld;

    Ref<Rigidbody> connectedBody_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 connectedAnchor_{0.0f};
    bool autoConfigureConnectedAnchor_ = true;
    bool enableCollision_ = false;

    // Physics-side state, managed by PhysicsWorld while registered.
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* builtBody_ = nullptr;
    Rigidbody* builtConnected_ = nullptr;
    // Rest pose of the joint frame in the connected object's frame (position unscaled by its
    // scale), or in the world without a connected body.
    bool restValid_ = false;
    const Object* restConnected_ = nullptr;
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::size_t index_ = 0;
    bool queued_ = false;
};

}  // namespace engine
