#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/HurtResultEnum.h"

// Straight flight: one launch velocity towards the target, then only turns the body to face
// where it goes; gravity, drag and bounces are the body's own. Move runs every physics step
// while enabled.
class ProjectileMover : public engine::Behaviour {
    RAGMERGE_TYPE(ProjectileMover)
public:
    engine::Ref<engine::Rigidbody> rig;
    // Units per second; written by the projectile with the weapon's speed.
    float speed = 10.0f;
    // The last point given to SetTarget.
    glm::vec3 target{0.0f};

    void Fields(engine::FieldVisitor& v) override;

    virtual glm::vec3 GetVelocity() const;
    // Moves the body's transform.
    virtual void SetPosition(const glm::vec3& pos);
    // Launches the body from where it is towards `target` at `speed`.
    virtual void SetTarget(const glm::vec3& newTarget);
    virtual void Move();
    // The straight mover just stops turning the body.
    virtual void Stop(HurtResultEnum hurtResult);

    void SetSpeed(float newSpeed) { speed = newSpeed; }
    void SetRig(engine::Rigidbody* body) { rig = body; }

    void FixedUpdate() override { Move(); }

protected:
    // Turns a free body to face `direction` (world up as up).
    void FaceAlong(const glm::vec3& direction);
};
