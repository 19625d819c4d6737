/*
 * Turns the mass of a hit into one limb scale, applies it to all five limbs at once and blends
 * them back to 1 in LateUpdate. Health events drive it: a hurt records the starting scales and
 * enables the component, and ResetScales disables it when the blend has run out. waitToGetUp marks
 * a knockdown, which blocks further hits and holds the recovery until nextGetUp. Death and
 * disabling also go through ResetScales, so no lowered scale is carried into the next life.
 */
#include "game/characters/ActiveRagdollDamageHandler.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/combat/Health.h"

RAGMERGE_REGISTER_COMPONENT(ActiveRagdollDamageHandler)

void ActiveRagdollDamageHandler::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, massToMaxPush);
    FIELD(v, massToFall);
    FIELD(v, minScaleForDamage);
    FIELD(v, timeToRebalance);
    FIELD(v, timeToGetUp);
}

void ActiveRagdollDamageHandler::Awake() {
    activeRagdoll = GetComponent<::ActiveRagdoll>();
    health = GetComponent<::Health>();
    if (health) {
        healthEvents_ += health->OnHurt.Connect(this, &ActiveRagdollDamageHandler::OnHurt);
        healthEvents_ += health->OnDeath.Connect(this, &ActiveRagdollDamageHandler::OnDeath);
        healthEvents_ +=
            health->OnResurrect.Connect(this, &ActiveRagdollDamageHandler::OnResurrect);
    }
}

void ActiveRagdollDamageHandler::OnDestroy() {
    // Disconnected first, so that no health event can start a new stagger after the reset.
    healthEvents_.DisconnectAll();
    ResetScales();
}

void ActiveRagdollDamageHandler::ResetScales() {
    hasHurt = false;
    SetEnabled(false);
    waitToGetUp = false;
    if (::ActiveRagdoll* ragdoll = activeRagdoll.Get()) {
        ragdoll->SetSpineScale(1.0f);
        ragdoll->SetHandLScale(1.0f);
        ragdoll->SetHandRScale(1.0f);
        ragdoll->SetFootLScale(1.0f);
        ragdoll->SetFootRScale(1.0f);
    }
}

void ActiveRagdollDamageHandler::OnHurt(DamageStruct ds) {
    // A hit on a fighter that is down neither moves nextGetUp nor restarts the blend, so repeated
    // hits cannot keep it down.
    if (waitToGetUp)
        return;
    float scale;
    if (ds.mass >= massToFall) {
        waitToGetUp = true;
        nextGetUp = world().time().time + timeToGetUp;
        scale = 0.0f;
    } else {
        // A zero massToMaxPush means every hit pushes to the lower limit.
        const float push = massToMaxPush > 0.0f ? ds.mass / massToMaxPush : 1.0f;
        // With the defaults, a mass of 2.5 gives a push of 0.5 and a scale of 0.5, while a mass of
        // 4 gives 0.2, which is raised to the 0.25 minimum. std::clamp needs minScaleForDamage to
        // be at most 1.
        scale = std::clamp(1.0f - push, minScaleForDamage, 1.0f);
    }
    spine = handL = handR = footL = footR = scale;
    if (::ActiveRagdoll* ragdoll = activeRagdoll.Get()) {
        // The setters clamp to [0, 1].
        ragdoll->SetSpineScale(scale);
        ragdoll->SetHandLScale(scale);
        ragdoll->SetHandRScale(scale);
        ragdoll->SetFootLScale(scale);
        ragdoll->SetFootRScale(scale);
    }
    hasHurt = true;
    SetEnabled(true);
    rebalanceTime = 0.0f;
}

void ActiveRagdollDamageHandler::LateUpdate() {
    if (!hasHurt) {
        SetEnabled(false);
        return;
    }
    RebalanceProcess();
}

void ActiveRagdollDamageHandler::RebalanceProcess() {
    const engine::Time& clock = world().time();
    // rebalanceTime stands still until this passes, so by default a knockdown takes 2 seconds
    // lying and then 1 second of blending.
    if (waitToGetUp && clock.time < nextGetUp)
        return;
    // A timeToRebalance of 0 still gets one pass with t = 1; the reset follows on a later frame,
    // once rebalanceTime is above 0.
    if (rebalanceTime > timeToRebalance) {
        ResetScales();
        return;
    }
    const float t =
        timeToRebalance > 0.0f ? std::clamp(rebalanceTime / timeToRebalance, 0.0f, 1.0f) : 1.0f;
    if (::ActiveRagdoll* ragdoll = activeRagdoll.Get()) {
        ragdoll->SetSpineScale(engine::Lerp(spine, 1.0f, t));
        ragdoll->SetHandLScale(engine::Lerp(handL, 1.0f, t));
        ragdoll->SetHandRScale(engine::Lerp(handR, 1.0f, t));
        ragdoll->SetFootLScale(engine::Lerp(footL, 1.0f, t));
        ragdoll->SetFootRScale(engine::Lerp(footR, 1.0f, t));
    }
    rebalanceTime += clock.deltaTime;
}

void ActiveRagdollDamageHandler::OnDeath(DamageStruct) {
    if (activeRagdoll)
        activeRagdoll->SetEnabled(false);
    // This clears waitToGetUp too, so a fighter that dies while down can be hurt again after it is
    // resurrected.
    ResetScales();
}

void ActiveRagdollDamageHandler::OnResurrect(HealStruct) {
    if (activeRagdoll)
        activeRagdoll->SetEnabled(true);
}

void ActiveRagdollDamageHandler::OnDisable() {
    ResetScales();
}
