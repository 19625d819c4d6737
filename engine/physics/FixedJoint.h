#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Holds the two bodies in their relative pose at build time.
class FixedJoint : public Joint {
    RAGMERGE_TYPE(FixedJoint)
protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) const override;
};

}  // namespace engine
