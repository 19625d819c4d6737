#pragma once

#include "game/weapons/Weapon.h"

// A weapon whose shot lands at once: it hurts the fighter its owner is tracking, through that
// fighter's IHealth, with no projectile and no spread. Stands in until projectile weapons exist.
class HitscanWeapon final : public Weapon {
    RAGMERGE_TYPE(HitscanWeapon)
public:
    // Push strength handed to the victim's hit reaction.
    float mass = 1.0f;

    void Fields(engine::FieldVisitor& v) override;

    ShootStateEnum Shoot(const glm::vec3& position, const glm::vec3& target) override;
    // `miss` when the owner tracks nobody.
    HurtResultEnum CreateProjectile(const glm::vec3& position, const glm::vec3& target) override;

    HurtResultEnum LastResult() const { return lastResult_; }

private:
    HurtResultEnum lastResult_ = HurtResultEnum::none;
};
