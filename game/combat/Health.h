#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/combat/IHealth.h"

// Hit points, team and the rules by which damage and healing are accepted. Every refused
// attempt is a result code; events are raised only when something happened.
class Health final : public engine::Behaviour, public IHealth {
    RAGMERGE_TYPE(Health)
public:
    using DamageDelegate = std::function<void(DamageStruct ds)>;
    using HealDelegate = std::function<void(HealStruct hs)>;

    bool isAlive = true;
    bool isImmortal = false;
    float maxHealth = 100.0f;  // at least 1 by content
    float currentHealth = 0.0f;
    TeamEnum team = TeamEnum::world;
    float healthPercent = 1.0f;

    engine::Event<DamageStruct> OnHurt;
    engine::Event<DamageStruct> OnDeath;
    engine::Event<DamageStruct> OnFriendlyFire;
    engine::Event<HealStruct> OnHeal;
    engine::Event<HealStruct> OnFullHeal;
    engine::Event<HealStruct> OnResurrect;

    void Fields(engine::FieldVisitor& v) override;

    // Only the object's own active flag counts, not its parents'.
    bool IsAlive() const override { return isAlive && gameObject().activeSelf(); }
    bool IsImmortal() const { return isImmortal; }
    float CurrentHealth() const { return currentHealth; }
    float MaxHealth() const { return maxHealth; }
    float HealthPercent() const { return healthPercent; }
    TeamEnum Team() const override { return team; }
    void SetTeam(TeamEnum value) override { team = value; }

    HurtResultEnum Hurt(DamageStruct ds) override;
    HealResultEnum Heal(HealStruct hs) override;
    HurtResultEnum Kill();
    HurtResultEnum Kill(DamageStruct ds);
    bool Resurrect();
    bool Resurrect(HealStruct hs);

    void Start() override;
    void OnDestroy() override;

private:
    HurtResultEnum Death(DamageStruct& ds);
    float PercentOf(float damage) const;
};
