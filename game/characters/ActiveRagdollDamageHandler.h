#pragma once

#include "engine/core/Event.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/DamageStruct.h"
#include "game/combat/HealStruct.h"

class ActiveRagdoll;
class Health;

// Staggers the fighter on a hit by lowering all five limb scales by the hit's mass, then grows
// them back to 1 over `timeToRebalance` (game time). A hit of `massToFall` or more drops them to
// 0 and ignores further hits until the fighter has lain `timeToGetUp` and recovered. Death
// turns the ragdoll off, resurrection back on. Idle, it keeps itself disabled.
class ActiveRagdollDamageHandler final : public engine::Behaviour {
    RAGMERGE_TYPE(ActiveRagdollDamageHandler)
public:
    engine::Ref<::ActiveRagdoll> activeRagdoll;
    engine::Ref<::Health> health;
    float massToMaxPush = 5.0f;
    float massToFall = 7.5f;
    float minScaleForDamage = 0.25f;
    float timeToRebalance = 1.0f;
    float timeToGetUp = 2.0f;

    float nextGetUp = 0.0f;
    bool hasHurt = false;
    // The scale each limb was given by the last accepted hit: where the recovery starts.
    float spine = 0.0f;
    float handL = 0.0f;
    float handR = 0.0f;
    float footL = 0.0f;
    float footR = 0.0f;
    float rebalanceTime = 0.0f;
    bool waitToGetUp = false;

    void Fields(engine::FieldVisitor& v) override;

    // Ends any recovery and disables the handler; every limb scale back to 1.
    void ResetScales();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::ScopedConnections healthEvents_;
    void RebalanceProcess();
    void OnHurt(DamageStruct ds);
    void OnDeath(DamageStruct ds);
    void OnResurrect(HealStruct hs);
};
