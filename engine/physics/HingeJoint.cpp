/*
 * Supplies the hinge-specific parts of a joint: the frame built around its axis, and the Bullet
 * constraint with its optional limits. A new axis goes through SettingsChanged, which also
 * invalidates the rest state, while limit edits go through LimitsChanged and keep it.
 */
#include "engine/physics/HingeJoint.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(HingeJoint)

void HingeJoint::Fields(FieldVisitor& v) {
    Joint::Fields(v);
    Field(v, "axis", axis_);
    Field(v, "useLimits", useLimits_);
    Field(v, "limits", limits_);
}

void HingeJoint::SetAxis(const glm::vec3& axis) {
    axis_ = axis;
    SettingsChanged();
}

void HingeJoint::SetUseLimits(bool useLimits) {
    useLimits_ = useLimits;
    LimitsChanged();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
    LimitsChanged();
}

float HingeJoint::angle() const {
    // The unchecked cast relies on CreateConstraint making nothing but btHingeConstraint.
    auto* hinge = static_cast<btHingeConstraint*>(constraint());
    return hinge ? glm::degrees(hinge->getHingeAngle()) : 0.0f;
}

// Y is just a hint for the frame's x column; BasisFromAxes replaces it when the axis is parallel
// to Y.
glm::mat3 HingeJoint::FrameBasis() const {
    // Bullet turns hinges about the frame's z axis.
    return BasisFromAxes(axis_, 2, glm::vec3(0.0f, 1.0f, 0.0f), 0);
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const {
    auto hinge = std::make_unique<btHingeConstraint>(a, b, frameA, frameB, false);
    if (useLimits_) {
        float lo = std::clamp(limits_.min, -180.0f, 180.0f);
        float hi = std::clamp(limits_.max, -180.0f, 180.0f);
        // Bullet reads low above high as no limit, so reversed input is swapped: 90 and -30 become
        // -30 to 90 instead of a free hinge.
        if (hi < lo)
            std::swap(lo, hi);
        hinge->setLimit(glm::radians(lo), glm::radians(hi));
    } else {
        hinge->setLimit(1.0f, -1.0f);  // low above high: free
    }
    return hinge;
}

}  // namespace engine
