/*
 * Turns the start of a weapon's shot into the attack animation. Awake looks up the animator and
 * the weapon holder and connects to the holder, if found; without an animator, Play does nothing.
 */
#include "game/characters/ActiveRagdollAnimationController.h"

#include "game/characters/ActiveRagdollAnimator.h"
#include "game/weapons/WeaponHolder.h"

RAGMERGE_REGISTER_COMPONENT(ActiveRagdollAnimationController)

void ActiveRagdollAnimationController::Awake() {
    animator = GetComponentInParent<ActiveRagdollAnimator>();
    weapon = GetComponentInParent<::WeaponHolder>();
    if (weapon)
        initShoot_ =
            weapon->OnInitShoot.Connect(this, &ActiveRagdollAnimationController::OnInitShoot);
}

void ActiveRagdollAnimationController::Play(const std::string& animation) {
    if (animator)
        animator->Play(animation);
}

void ActiveRagdollAnimationController::OnInitShoot() {
    Play(ATTACK_ANIM);
}
