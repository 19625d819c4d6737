#include "game/characters/AIController.h"

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponHolder.h"

RAGMERGE_REGISTER_COMPONENT(AIController)

namespace {

// A close-quarters shot starts this far along the way from the fighter to its aim point: out of
// its own body, short of the target's.
constexpr float kCloseShotStart = 0.4f;

}  // namespace

void AIController::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, minVectorMatcForAttack);
}

void AIController::Awake() {
    character = GetComponent<::Character>();
    ::Health* h = character && character->Health() ? character->Health() : GetComponent<::Health>();
    if (h == nullptr)
        return;
    healthEvents_ += h->OnDeath.Connect(this, &AIController::OnHealthDeath);
    healthEvents_ += h->OnHurt.Connect(this, &AIController::OnHealthHurt);
}

// The target reference stays; it is not used until SetTarget is called again.
void AIController::OnDisable() {
    hasTarget = false;
}

IHealth* AIController::TargetHealth() const {
    ::Character* tracked = hasTarget ? target.Get() : nullptr;
    return tracked != nullptr ? static_cast<IHealth*>(tracked->Health()) : nullptr;
}

bool AIController::IsTrackable(const ::Character& fighter) {
    const ::Health* h = fighter.Health();
    if (h == nullptr)
        h = fighter.GetComponent<::Health>();
    return h != nullptr && h->IsAlive() && fighter.gameObject().activeSelf();
}

void AIController::SetTarget(::Character* newTarget) {
    if (newTarget == nullptr || !IsTrackable(*newTarget))
        return;
    target = newTarget;
    hasTarget = true;
}

void AIController::LateUpdate() {
    if (!hasTarget)
        return;
    ::Character* self = character.Get();
    ::Character* tracked = target.Get();
    if (tracked == nullptr || !IsTrackable(*tracked)) {
        hasTarget = false;
        target.Reset();
        OnTargetLost.Invoke(self);
        return;
    }
    if (self == nullptr)
        return;

    glm::vec3 direction = tracked->Center() - self->Center();
    direction.y = 0.0f;
    const float length = glm::length(direction);
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f);
    self->LookFoward(direction);

    ::WeaponHolder* holder = self->WeaponHolder();
    if (holder == nullptr)
        holder = GetComponent<::WeaponHolder>();
    if (holder == nullptr)
        return;
    // The look direction is deliberately not flattened: a tilted body must align closer.
    // A target closer than the fighter's own muzzle is struck without turning: two fighters
    // jammed against each other often cannot turn at all, and a shot from the muzzle would
    // start beyond its target.
    const bool closeQuarters = InCloseQuarters(*self, *holder, length);
    if (!closeQuarters && glm::dot(self->LookDirection(), direction) < minVectorMatcForAttack) {
        holder->SetFire(false);
        return;
    }
    holder->SetFire(true);
    if (!holder->ReadyToShoot())
        return;

    glm::vec3 aim;
    switch (world().random().Range(0, 3)) {
        case 0:
            aim = tracked->Center();
            break;
        case 1:
            aim = tracked->Body();
            break;
        default:
            aim = tracked->Head();
            break;
    }
    if (closeQuarters)
        holder->Shoot(self->Center() + (aim - self->Center()) * kCloseShotStart, aim);
    else
        holder->Shoot(aim);
}

bool AIController::InCloseQuarters(const ::Character& self, const ::WeaponHolder& holder,
                                   float flatDistance) {
    if (!holder.weapon)
        return false;
    glm::vec3 reach = holder.weapon->ShootPoint().position() - self.Center();
    reach.y = 0.0f;
    return flatDistance < glm::length(reach);
}

void AIController::OnHealthDeath(DamageStruct ds) {
    hasTarget = false;
    target.Reset();
    OnCharacterDeath.Invoke(character.Get(), ds);
    OnTargetLost.Invoke(character.Get());
}

void AIController::OnHealthHurt(DamageStruct ds) {
    OnCharacterHurt.Invoke(character.Get(), ds);
}
