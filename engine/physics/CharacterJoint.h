#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// A ball joint with twist and swing limits (degrees), for limbs. Twist is about `axis` (aim it
// down the limb) within [lowTwistLimit, highTwistLimit]; swing1 is about `swingAxis` (made
// perpendicular to axis), swing2 about axis × swingAxis, each within ±limit (an elliptic cone).
// Spans under about 3° lock that motion; keep swings at or below about 120°.
class CharacterJoint : public Joint {
    RAGMERGE_TYPE(CharacterJoint)
public:
    void Fields(FieldVisitor& v) override;

    const glm::vec3& axis() const { return axis_; }
    void SetAxis(const glm::vec3& axis);
    const glm::vec3& swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const glm::vec3& swingAxis);
    float lowTwistLimit() const { return lowTwistLimit_; }
    float highTwistLimit() const { return highTwistLimit_; }
    void SetTwistLimits(float low, float high);
    float swing1Limit() const { return swing1Limit_; }
    float swing2Limit() const { return swing2Limit_; }
    void SetSwingLimits(float swing1, float swing2);

protected:
    glm::mat3 FrameBasis() const override;
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) const override;

private:
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    glm::vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    float lowTwistLimit_ = -20.0f;
    float highTwistLimit_ = 70.0f;
    float swing1Limit_ = 40.0f;
    float swing2Limit_ = 40.0f;
};

}  // namespace engine
