#pragma once

#include "engine/core/Ref.h"
#include "game/weapons/Weapon.h"

class Projectile;

// The weapon that fires pooled projectiles: an optional wind-up between the start of a shot and
// its launch, and an aiming spread (degrees) that grows by spreadByShoot with every launch, up
// to maxSpread, and decays by spreadByTime per second while the trigger is released and the
// cool-down is over, down to minSpread.
class WeaponShooter : public Weapon {
    RAGMERGE_TYPE(WeaponShooter)
public:
    engine::Ref<::Projectile> projectile;
    // Seconds from the start of a shot to its launch; 0 or less launches at once.
    float delayBeforShoot = 0.0f;
    // Game time at which the pending launch may happen.
    float nextDelay = 0.0f;
    float maxSpread = 0.0f;
    float minSpread = 0.0f;
    float spreadByShoot = 0.0f;
    float spreadByTime = 0.0f;
    float spread = 0.0f;

    void Fields(engine::FieldVisitor& v) override;

    virtual float Spread() const { return spread; }

    bool CanShoot() override;
    // `direction` is the world point aimed at.
    ShootStateEnum Shoot(const glm::vec3& position, const glm::vec3& direction) override;
    // Pops one projectile at `position`, turned by the current spread, and launches it; the hit
    // is the projectile's business, so the answer is always `projectile`.
    HurtResultEnum CreateProjectile(const glm::vec3& position, const glm::vec3& target) override;
    // True when the sum went past maxSpread (spread is then maxSpread).
    bool IncreaseSpread();
    // True when the difference fell below minSpread (spread is then minSpread).
    bool DecreaseSpread();
    // Trigger released, no cool-down, state none, spread 0, per-frame step off.
    void Stop() override;

    // Spread decay; disables itself once at minSpread.
    void Update() override;

    // Reserves in the pool as many projectiles as this weapon can have in flight at once.
    void Start() override;
    void OnDestroy() override;
    // Shots this weapon can have out at once: a projectile's time out of the pool over the
    // cool-down, plus one; 0 when the projectile has no life cycle to bound it.
    std::size_t ProjectilesInFlight() const;

private:
    std::size_t reserved_ = 0;
};
