/*
 * Resolves a shot inside the Shoot call. The victim comes from the owner's ITargetHealth, while
 * the two positions only supply the push direction.
 */
#include "game/weapons/HitscanWeapon.h"

#include <glm/glm.hpp>

#include "game/combat/DamageStruct.h"
#include "game/combat/Health.h"
#include "game/combat/ITargetHealth.h"

RAGMERGE_REGISTER_COMPONENT(HitscanWeapon)

void HitscanWeapon::Fields(engine::FieldVisitor& v) {
    Weapon::Fields(v);
    FIELD(v, mass);
}

Weapon::ShootStateEnum HitscanWeapon::Shoot(const glm::vec3& position, const glm::vec3& target) {
    if (!CanShoot()) {
        shootState = ShootStateEnum::unready;
        return shootState;
    }
    shootState = ShootStateEnum::initiated;
    OnInitShoot.Invoke();
    // Damage lands between the two events, so OnShoot listeners can already read LastResult. A
    // miss does not change the state returned.
    CreateProjectile(position, target);
    OnShoot.Invoke();
    shootState = ShootStateEnum::process;
    return shootState;
}

HurtResultEnum HitscanWeapon::CreateProjectile(const glm::vec3& position, const glm::vec3& target) {
    lastResult_ = HurtResultEnum::miss;
    ::Health* self = owner.Get();
    const ITargetHealth* aim = self != nullptr ? self->GetComponent<ITargetHealth>() : nullptr;
    IHealth* health = aim != nullptr ? aim->TargetHealth() : nullptr;
    if (health == nullptr)
        return lastResult_;
    const glm::vec3 d = target - position;
    const float length = glm::length(d);
    // When both points coincide, dividing by the length would give NaN, so the push falls back to
    // +z.
    const glm::vec3 direction = length > 1e-6f ? d / length : glm::vec3(0.0f, 0.0f, 1.0f);
    lastResult_ =
        health->Hurt(DamageStruct(&self->gameObject(), self->Team(), Damage(), mass, direction));
    return lastResult_;
}
