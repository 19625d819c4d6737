/*
 * Moves a weapon's models under the hands when the weapon announces them, hides the chosen ones on
 * a shot and brings them back later. The component's own enabled state serves as the timer switch:
 * OnShoot sets nextShow and enables it, and LateUpdate waits for that time, shows the models and
 * disables it again.
 */
#include "game/weapons/WeaponPoser.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/weapons/Weapon.h"

RAGMERGE_REGISTER_COMPONENT(WeaponPoser)

void WeaponPoser::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, weaponModel);
    FIELD(v, weaponModelPos);
    FIELD(v, hideWeaponModelOnShoot);
    FIELD(v, weaponAmmoModel);
    FIELD(v, weaponAmmoModelPos);
    FIELD(v, hideWeaponModelAmmoOnShoot);
    FIELD(v, timeToShowHidenModel);
}

void WeaponPoser::Awake() {
    weapon = GetComponent<::Weapon>();
    hasModel = static_cast<bool>(weaponModel);
    hasAmmoModel = static_cast<bool>(weaponAmmoModel);
    if (!weapon)
        return;
    weaponEvents_ += weapon->OnHandsSet.Connect(this, &WeaponPoser::OnHandsSet);
    weaponEvents_ += weapon->OnShoot.Connect(this, &WeaponPoser::OnShoot);
}

namespace {

void PutInHand(engine::Transform& model, WeaponPoser::WeaponPartPos pos, engine::Transform* left,
               engine::Transform* right) {
    // Stays null for `none` and for a hand that was passed as null; the model then keeps its
    // present parent.
    engine::Transform* hand = nullptr;
    if (pos == WeaponPoser::WeaponPartPos::left)
        hand = left;
    if (pos == WeaponPoser::WeaponPartPos::right)
        hand = right;
    if (hand == nullptr)
        return;
    // The model keeps the pose relative to the hand that it had relative to the weapon.
    const glm::vec3 localPosition = model.localPosition();
    const glm::quat localRotation = model.localRotation();
    model.SetParent(hand, true);
    // The pose was copied before SetParent because local values are relative to the parent and may
    // be rewritten by the move. A model at (0, 0.1, 0) under the weapon ends at (0, 0.1, 0) under
    // the hand.
    model.SetLocalPosition(localPosition);
    model.SetLocalRotation(localRotation);
}

}  // namespace

void WeaponPoser::OnHandsSet(engine::Transform* left, engine::Transform* right) {
    if (hasModel && weaponModel)
        PutInHand(*weaponModel, weaponModelPos, left, right);
    if (hasAmmoModel && weaponAmmoModel)
        PutInHand(*weaponAmmoModel, weaponAmmoModelPos, left, right);
}

void WeaponPoser::OnShoot() {
    if (hasModel && hideWeaponModelOnShoot && weaponModel)
        weaponModel->gameObject().SetActive(false);
    if (hasAmmoModel && hideWeaponModelAmmoOnShoot && weaponAmmoModel)
        weaponAmmoModel->gameObject().SetActive(false);
    // A further shot during the wait pushes the time back: with a delay of 1.0, shots at 10.0 and
    // 10.4 show the model at 11.4.
    nextShow = world().time().time + timeToShowHidenModel;
    SetEnabled(true);
}

void WeaponPoser::LateUpdate() {
    if (world().time().time < nextShow)
        return;
    if (hasModel && hideWeaponModelOnShoot && weaponModel)
        weaponModel->gameObject().SetActive(true);
    if (hasAmmoModel && hideWeaponModelAmmoOnShoot && weaponAmmoModel)
        weaponAmmoModel->gameObject().SetActive(true);
    SetEnabled(false);
}

void WeaponPoser::OnDisable() {
    ShowHidden();
}

void WeaponPoser::ShowHidden() {
    // Unlike LateUpdate, this ignores the two hide flags and activates whichever models exist.
    if (hasModel && weaponModel)
        weaponModel->gameObject().SetActive(true);
    if (hasAmmoModel && weaponAmmoModel)
        weaponAmmoModel->gameObject().SetActive(true);
    nextShow = 0.0f;
}
