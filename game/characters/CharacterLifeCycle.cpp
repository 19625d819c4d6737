/*
 * Waits out a delay after a fighter's death and then hands the fighter to the pool, or deactivates
 * it when there is no pool. The death event sets the deadline and enables the component,
 * LateUpdate checks the deadline against game time, and OnDisable clears both fields so that the
 * next life starts idle.
 */
#include "game/characters/CharacterLifeCycle.h"

#include "engine/core/World.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"
#include "game/core/PoolManager.h"

RAGMERGE_REGISTER_COMPONENT(CharacterLifeCycle)

void CharacterLifeCycle::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, timeToPush);
}

void CharacterLifeCycle::Awake() {
    character = GetComponent<::Character>();
    ::Health* health =
        character && character->Health() ? character->Health() : GetComponent<::Health>();
    if (health != nullptr)
        death_ = health->OnDeath.Connect(this, &CharacterLifeCycle::OnDeath);
}

void CharacterLifeCycle::OnDeath(DamageStruct ds) {
    inCycle = true;
    nextPush = world().time().time + timeToPush;
    SetEnabled(true);
}

void CharacterLifeCycle::LateUpdate() {
    // Enabled with no death pending, the component turns itself off on its first update.
    if (!inCycle) {
        SetEnabled(false);
        return;
    }
    if (world().time().time < nextPush)
        return;
    if (PoolManager* pool = PoolManager::Default()) {
        pool->Push(character.Get(), true);
    } else {
        // Without a pool the return still parks the fighter.
        character->SceneObject().SetActive(false);
    }
}

void CharacterLifeCycle::OnDisable() {
    inCycle = false;
    nextPush = 0.0f;
}
