#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/combat/DamageStruct.h"

class Character;
class Health;

// Sends a dead fighter back to the pool `timeToPush` seconds of game time after its death.
// Idle, it keeps itself disabled; a death enables it.
class CharacterLifeCycle final : public engine::Behaviour {
    RAGMERGE_TYPE(CharacterLifeCycle)
public:
    engine::Ref<::Character> character;
    float timeToPush = 0.0f;
    float nextPush = 0.0f;
    bool inCycle = false;

    void Fields(engine::FieldVisitor& v) override;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void OnDeath(DamageStruct ds);

    engine::ScopedConnection death_;
};
