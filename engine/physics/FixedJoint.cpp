/*
 * Builds the Bullet constraint that locks two bodies together; the relative pose it holds comes
 * entirely from the two frames passed in.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/BulletMath.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(FixedJoint)

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const {
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

}  // namespace engine
