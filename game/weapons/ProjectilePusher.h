#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/Projectile.h"

// Pushes the body it hits by its flight velocity × mass (twice as hard on a kill, by default),
// except team mates and static colliders, and flies on detecting.
class ProjectilePusher : public Projectile {
    RAGMERGE_TYPE(ProjectilePusher)
public:
    engine::Ref<engine::Collider> targetCollider;
    engine::Ref<engine::Rigidbody> targetBody;
    float powerScaleOnKill = 2.0f;
    engine::ForceMode forceMode = engine::ForceMode::VelocityChange;

    void Fields(engine::FieldVisitor& v) override;

    // Pushes targetBody at the hit point with the mover's velocity (read after the mover's own
    // reaction to the hit) × mass, × powerScaleOnKill when `isKill`.
    void AddHurtForce(const engine::RaycastHit& hit, bool isKill);
    // Stores the collider and the body it belongs to.
    void SetTargetPhysics(engine::Collider* target);

    void ProcessResult(HurtResultEnum hurtResult, engine::Collider* target,
                       const engine::RaycastHit& hit) override;
    void Push() override;
    void Pop() override {}

protected:
    // The opening every kind shares: store the target, then push it unless it is a team mate
    // or static. True when it was pushed (the kind goes on reacting).
    bool PushTarget(HurtResultEnum hurtResult, engine::Collider* target,
                    const engine::RaycastHit& hit);
};
