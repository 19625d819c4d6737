#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/weapons/Weapon.h"

class Health;

// Connects a fighter's Health and hands to its weapon, refuses every request while the fighter
// is dead or unarmed, and re-raises the weapon's two events for the rest of the fighter.
class WeaponHolder : public engine::Behaviour {
    RAGMERGE_TYPE(WeaponHolder)
public:
    engine::Ref<::Health> owner;
    engine::Ref<engine::Transform> leftHand;
    engine::Ref<engine::Transform> rightHand;
    engine::Ref<::Weapon> weapon;
    bool hasWeapon = false;

    engine::Event<> OnInitShoot;
    engine::Event<> OnShoot;

    void Fields(engine::FieldVisitor& v) override;

    // Finds the Health on the same object.
    void Awake() override;
    // Decides hasWeapon and hands the weapon its owner.
    void Start() override;
    void OnDestroy() override;

    ::Weapon* Weapon() const { return weapon.Get(); }

    // These do nothing (false / none) unless armed and alive; a dead fighter's trigger stays
    // as it was until Stop.
    void SetFire(bool fire);
    bool ReadyToShoot() const;
    Weapon::ShootStateEnum Shoot(const glm::vec3& from, const glm::vec3& target);
    // From the weapon's shoot point; the form the fighters use.
    Weapon::ShootStateEnum Shoot(const glm::vec3& target);
    // At the point 100 units along the shoot point's forward axis.
    Weapon::ShootStateEnum Shoot();
    // Alive or not: the pool's return resets the weapon.
    void Stop();
    void SetWeapon(::Weapon* newWeapon);

private:
    bool CanAct() const;
    void Attach();
    void Detach();
    void RaiseInitShoot() { OnInitShoot.Invoke(); }
    void RaiseShoot() { OnShoot.Invoke(); }

    engine::ScopedConnections weaponEvents_;
};
