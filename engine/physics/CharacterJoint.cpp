#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(CharacterJoint)

void CharacterJoint::Fields(FieldVisitor& v) {
    Joint::Fields(v);
    Field(v, "axis", axis_);
    Field(v, "swingAxis", swingAxis_);
    Field(v, "lowTwistLimit", lowTwistLimit_);
    Field(v, "highTwistLimit", highTwistLimit_);
    Field(v, "swing1Limit", swing1Limit_);
    Field(v, "swing2Limit", swing2Limit_);
}

void CharacterJoint::SetAxis(const glm::vec3& axis) {
    axis_ = axis;
    SettingsChanged();
}

void CharacterJoint::SetSwingAxis(const glm::vec3& swingAxis) {
    swingAxis_ = swingAxis;
    SettingsChanged();
}

void CharacterJoint::SetTwistLimits(float low, float high) {
    lowTwistLimit_ = low;
    highTwistLimit_ = high;
    LimitsChanged();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
    swing1Limit_ = swing1;
    swing2Limit_ = swing2;
    LimitsChanged();
}

glm::mat3 CharacterJoint::FrameBasis() const {
    // Cone twist: twist about x, swing1 about z, swing2 about y.
    return BasisFromAxes(axis_, 0, swingAxis_, 2);
}

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(
    btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB) const {
    float low = std::clamp(lowTwistLimit_, -180.0f, 180.0f);
    float high = std::clamp(highTwistLimit_, -180.0f, 180.0f);
    if (high < low)
        std::swap(low, high);
    // The cone's twist range is symmetric: centre it on [low, high] by turning the connected
    // body's frame so that the rest pose sits at `low + span` from the range's start.
    float middle = 0.5f * (low + high);
    float span = 0.5f * (high - low);
    btTransform shiftedB = frameB;
    shiftedB.setBasis(frameB.getBasis() *
                      btMatrix3x3(btQuaternion(btVector3(1, 0, 0), glm::radians(middle))));
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, shiftedB);
    auto spanOf = [](float degrees) {
        return glm::radians(std::clamp(std::abs(degrees), 0.0f, 180.0f));
    };
    cone->setLimit(spanOf(swing1Limit_), spanOf(swing2Limit_), glm::radians(span));
    return cone;
}

}  // namespace engine
