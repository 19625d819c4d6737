#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/weapons/ProjectilePusher.h"

// Sticks in the body part it hits (after the push) and rides along with it; when that part is
// gone or deactivated it falls free and can hurt again.
class ProjectileArrow : public ProjectilePusher {
    RAGMERGE_TYPE(ProjectileArrow)
public:
    engine::Ref<engine::Rigidbody> attachBody;
    // The arrow's pose in the stuck body's frame.
    glm::vec3 connectPoint{0.0f};
    glm::quat connectRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Kinematic, no collisions, fixed to targetBody's frame.
    void AttachBody();
    // Every physics step: keeps a stuck arrow on its body, or lets it loose.
    void FixedJointToAttachedBody();

    void ProcessResult(HurtResultEnum hurtResult, engine::Collider* target,
                       const engine::RaycastHit& hit) override;
    void Push() override;
    void Pop() override {}

    void FixedUpdate() override { FixedJointStep(); }

protected:
    virtual void FixedJointStep() { FixedJointToAttachedBody(); }
};
