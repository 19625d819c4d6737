#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/combat/IHealth.h"

class Health;

// On a body part's collider: lets a projectile that strikes the part reach the owner's Health.
class HitBox final : public engine::Component, public IHealth {
    RAGMERGE_TYPE(HitBox)
public:
    engine::Ref<::Health> health;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    // Without an owner the box is a dead thing: hurting it misses, healing does nothing.
    bool IsAlive() const override;
    HurtResultEnum Hurt(DamageStruct ds) override;
    HealResultEnum Heal(HealStruct hs) override;
    TeamEnum Team() const override;
    void SetTeam(TeamEnum team) override;
};
