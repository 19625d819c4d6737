/*
 * Keeps the trigger, cool-down and shot state that concrete weapons build on. Awake turns the fire
 * rate into a time between shots. ReadyToShoot only asks, while a successful CanShoot uses up the
 * shot by starting the cool-down, so it should be called once per shot.
 */
#include "game/weapons/Weapon.h"

#include "engine/core/World.h"
#include "game/combat/Health.h"

RAGMERGE_REGISTER_ABSTRACT(Weapon)

void Weapon::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, owner);
    FIELD(v, isFire);
    FIELD(v, isAutomatic);
    FIELD(v, shootPoint);
    FIELD_RANGE(v, damage, 0.0, 1e6);
    FIELD_RANGE(v, speed, 0.0, 1e4);
    FIELD_RANGE(v, fireRate, 1e-3, 1e3);
    FIELD(v, shootState);
}

void Weapon::Awake() {
    // A non-positive rate would mean "never"; treat it as a very slow weapon, not a division fault.
    timeToShoot = fireRate > 0.0f ? 1.0f / fireRate : 1e9f;
}

float Weapon::Now() const {
    return static_cast<float>(world().time().time);
}

engine::Transform& Weapon::ShootPoint() const {
    return shootPoint ? *shootPoint.Get() : transform();
}

void Weapon::SetOwner(::Health* newOwner, engine::Transform* leftHand,
                      engine::Transform* rightHand) {
    // Stored before the event, so listeners already see the new owner.
    owner = newOwner;
    OnHandsSet.Invoke(leftHand, rightHand);
}

bool Weapon::ReadyToShoot() const {
    return isFire && Now() >= nextShoot;
}

bool Weapon::CanShoot() {
    if (!isFire || Now() < nextShoot)
        return false;
    if (!isAutomatic)
        isFire = false;
    // At a fireRate of 4 timeToShoot is 0.25, so a shot at 10 allows the next from 10.25. Counting
    // from now means idle time is not saved up for a burst.
    nextShoot = Now() + timeToShoot;
    return true;
}

void Weapon::Stop() {
    isFire = false;
    nextShoot = 0.0f;
    shootState = ShootStateEnum::none;
}
