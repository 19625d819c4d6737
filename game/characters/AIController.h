#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/combat/DamageStruct.h"
#include "game/combat/ITargetHealth.h"

class Character;
class Health;

// Keeps one enemy as the fighter's target, turns the fighter toward it and fires the weapon at
// a random point of its body when facing it closely enough. Targets are handed in by the battle
// master; a lost target is announced, never replaced here. Also republishes the fighter's own
// hurt and death with the fighter attached. A target nearer than the fighter's own muzzle is
// struck without facing it, from between the two.
class AIController : public engine::Behaviour, public ITargetHealth {
    RAGMERGE_TYPE(AIController)
public:
    engine::Ref<::Character> character;
    bool hasTarget = false;
    engine::Ref<::Character> target;
    // Dot product between look direction and the flat direction to the target; 0.75 is about
    // 41.4 degrees.
    float minVectorMatcForAttack = 0.75f;

    engine::Event<::Character*, DamageStruct> OnCharacterDeath;
    engine::Event<::Character*, DamageStruct> OnCharacterHurt;
    // The argument is the fighter itself.
    engine::Event<::Character*> OnTargetLost;

    void Fields(engine::FieldVisitor& v) override;

    bool HasTarget() const { return hasTarget; }
    IHealth* TargetHealth() const override;
    // Only a living fighter whose object is active by its own flag is taken; otherwise the
    // previous target (if any) stays.
    void SetTarget(::Character* newTarget);

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnHealthDeath(DamageStruct ds);
    void OnHealthHurt(DamageStruct ds);
    static bool IsTrackable(const ::Character& fighter);
    // The target is nearer (flat) than the fighter's own muzzle.
    static bool InCloseQuarters(const ::Character& self, const class WeaponHolder& holder,
                                float flatDistance);

    engine::ScopedConnections healthEvents_;
};
