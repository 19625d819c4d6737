#pragma once

#include "game/combat/DamageStruct.h"
#include "game/combat/HealResultEnum.h"
#include "game/combat/HealStruct.h"
#include "game/combat/HurtResultEnum.h"
#include "game/combat/TeamEnum.h"

// What a projectile looks for on the collider it struck: the fighter's Health or a HitBox.
class IHealth {
public:
    virtual ~IHealth() = default;
    virtual bool IsAlive() const = 0;
    virtual HurtResultEnum Hurt(DamageStruct ds) = 0;
    virtual HealResultEnum Heal(HealStruct hs) = 0;
    virtual TeamEnum Team() const = 0;
    virtual void SetTeam(TeamEnum team) = 0;
};
