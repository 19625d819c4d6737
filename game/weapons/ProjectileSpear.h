#pragma once

#include "game/weapons/ProjectileArrow.h"

// An arrow that, on a kill, passes `penetrationOffset` through the killed body part and carries
// it away on its shaft; from then on it detects only layer 0 and sticks only where a hit
// answers `miss`.
class ProjectileSpear : public ProjectileArrow {
    RAGMERGE_TYPE(ProjectileSpear)
public:
    engine::Ref<engine::Rigidbody> followerBody;
    // The carried body's pose in the spear's frame.
    glm::vec3 followerConnectPoint{0.0f};
    glm::quat followerConnectRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasFollower = false;
    float penetrationOffset = 1.0f;

    void Fields(engine::FieldVisitor& v) override;

    // Takes targetBody along (kinematic) and jumps forward by penetrationOffset.
    void AttachFollowerBody();
    // Every physics step: keeps the carried body on the spear, or forgets it once it is gone.
    void FixedJointForFollowerBody();

    void ProcessResult(HurtResultEnum hurtResult, engine::Collider* target,
                       const engine::RaycastHit& hit) override;
    void Push() override;
    void Pop() override {}

protected:
    void FixedJointStep() override;
};
