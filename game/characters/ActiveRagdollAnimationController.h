#pragma once

#include "engine/core/Event.h"

#include <string>

#include "engine/core/Ref.h"
#include "game/characters/AnimationController.h"

class ActiveRagdollAnimator;
class WeaponHolder;

// Plays the attack animation whenever the fighter's weapon begins a shot (its wind-up).
class ActiveRagdollAnimationController final : public AnimationController {
    RAGMERGE_TYPE(ActiveRagdollAnimationController)
public:
    static constexpr const char* ATTACK_ANIM = "Attack";

    engine::Ref<ActiveRagdollAnimator> animator;
    engine::Ref<::WeaponHolder> weapon;

    void Play(const std::string& animation) override;

    void Awake() override;

private:
    engine::ScopedConnection initShoot_;
    void OnInitShoot();
};
