#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Limits of a hinge, in degrees.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
    void Fields(FieldVisitor& v) {
        FIELD(v, min);
        FIELD(v, max);
    }
};

// Turns about `axis` (this object's local coordinates) through the anchor. The angle is this
// body's rotation relative to the connected body about the axis, positive as a positive
// glm::angleAxis(angle, axis), 0 at the rest pose.
class HingeJoint : public Joint {
    RAGMERGE_TYPE(HingeJoint)
public:
    void Fields(FieldVisitor& v) override;

    const glm::vec3& axis() const { return axis_; }
    void SetAxis(const glm::vec3& axis);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool useLimits);
    const JointLimits& limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);
    // Current angle in degrees; 0 when not built.
    float angle() const;

protected:
    glm::mat3 FrameBasis() const override;
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) const override;

private:
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    bool useLimits_ = false;
    JointLimits limits_;
};

}  // namespace engine
