#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/combat/HurtResultEnum.h"

class Health;

// The trigger, rate of fire and shot state of one weapon. Concrete weapons decide what a shot
// is (Shoot, CreateProjectile). All times are game (scaled) time.
class Weapon : public engine::Behaviour {
    RAGMERGE_TYPE(Weapon)
public:
    enum class ShootStateEnum : std::int32_t {
        none = 0,
        unready = 1,
        ended = 2,
        initiated = 3,
        process = 4,
    };

    engine::Ref<::Health> owner;
    bool isFire = false;
    bool isAutomatic = false;
    engine::Ref<engine::Transform> shootPoint;
    float damage = 100.0f;
    float speed = 10.0f;
    float fireRate = 1.0f;
    float timeToShoot = 1.0f;
    float nextShoot = 0.0f;
    ShootStateEnum shootState = ShootStateEnum::ended;

    engine::Event<> OnInitShoot;
    engine::Event<> OnShoot;
    // (left hand, right hand); either may be null.
    engine::Event<engine::Transform*, engine::Transform*> OnHandsSet;

    void Fields(engine::FieldVisitor& v) override;

    // Computes the cool-down from the rate of fire.
    void Awake() override;

    virtual float Damage() const { return damage; }
    bool IsFire() const { return isFire; }
    ShootStateEnum ShootState() const { return shootState; }
    // The muzzle; the weapon's own transform when none is set.
    engine::Transform& ShootPoint() const;

    void SetOwner(::Health* newOwner, engine::Transform* leftHand, engine::Transform* rightHand);
    virtual void SetFire(bool fire) { isFire = fire; }
    bool ReadyToShoot() const;
    // Base rule: the trigger is held and the cool-down is over; a semi-automatic weapon
    // releases its trigger with every shot that goes off.
    virtual bool CanShoot();
    // `position` is where the shot starts, `target` the world point aimed at.
    virtual ShootStateEnum Shoot(const glm::vec3& position, const glm::vec3& target) = 0;
    virtual HurtResultEnum CreateProjectile(const glm::vec3& position, const glm::vec3& target) = 0;
    // Trigger released, no cool-down, state none.
    virtual void Stop();

protected:
    float Now() const;
};

RAGMERGE_ENUM(Weapon::ShootStateEnum, {"none", 0}, {"unready", 1}, {"ended", 2}, {"initiated", 3},
              {"process", 4})
