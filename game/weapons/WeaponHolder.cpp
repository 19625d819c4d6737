/*
 * Passes trigger and shoot requests from a fighter to its weapon and raises the weapon's events
 * again as its own. Start and SetWeapon take the same path: settle hasWeapon, give the weapon its
 * owner and hands, then Attach. Awake has to fill owner first, because SetOwner receives whatever
 * the ref holds at that moment.
 */
#include "game/weapons/WeaponHolder.h"

#include "game/combat/Health.h"

RAGMERGE_REGISTER_COMPONENT(WeaponHolder)

void WeaponHolder::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, leftHand);
    FIELD(v, rightHand);
    FIELD(v, weapon);
}

void WeaponHolder::Awake() {
    owner = GetComponent<::Health>();
}

void WeaponHolder::Start() {
    hasWeapon = static_cast<bool>(weapon);
    if (!hasWeapon)
        return;
    weapon->SetOwner(owner.Get(), leftHand.Get(), rightHand.Get());
    Attach();
}

void WeaponHolder::OnDestroy() {
    Detach();
}

bool WeaponHolder::CanAct() const {
    // The flag dates from Start or SetWeapon, while both refs are tested again on each request.
    return hasWeapon && weapon && owner && owner->IsAlive();
}

void WeaponHolder::SetFire(bool fire) {
    if (CanAct())
        weapon->SetFire(fire);
}

bool WeaponHolder::ReadyToShoot() const {
    return CanAct() && weapon->ReadyToShoot();
}

Weapon::ShootStateEnum WeaponHolder::Shoot(const glm::vec3& from, const glm::vec3& target) {
    if (!CanAct())
        return Weapon::ShootStateEnum::none;
    return weapon->Shoot(from, target);
}

Weapon::ShootStateEnum WeaponHolder::Shoot(const glm::vec3& target) {
    if (!CanAct())
        return Weapon::ShootStateEnum::none;
    return weapon->Shoot(weapon->ShootPoint().position(), target);
}

Weapon::ShootStateEnum WeaponHolder::Shoot() {
    if (!CanAct())
        return Weapon::ShootStateEnum::none;
    const engine::Transform& point = weapon->ShootPoint();
    // With the point at (0, 1, 0) and forward (0, 0, 1), the target is (0, 1, 100).
    return Shoot(point.position(), point.position() + point.forward() * 100.0f);
}

void WeaponHolder::Stop() {
    if (hasWeapon && weapon)
        weapon->Stop();
}

void WeaponHolder::SetWeapon(::Weapon* newWeapon) {
    // Must come before the ref changes hands: connections left on the old weapon would keep
    // raising this holder's events.
    if (hasWeapon)
        Detach();
    weapon = newWeapon;
    hasWeapon = static_cast<bool>(weapon);
    if (!hasWeapon)
        return;
    weapon->SetOwner(owner.Get(), leftHand.Get(), rightHand.Get());
    Attach();
}

void WeaponHolder::Attach() {
    weaponEvents_ += weapon->OnInitShoot.Connect(this, &WeaponHolder::RaiseInitShoot);
    weaponEvents_ += weapon->OnShoot.Connect(this, &WeaponHolder::RaiseShoot);
}

void WeaponHolder::Detach() {
    weaponEvents_.DisconnectAll();
}
