/*
 * Forwards the IHealth calls to the Health that Awake finds on the object or above it, so a blow
 * to a body part counts against its owner.
 */
#include "game/combat/HitBox.h"

#include "game/combat/Health.h"

RAGMERGE_REGISTER_COMPONENT(HitBox)

void HitBox::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    FIELD(v, health);
}

void HitBox::Awake() {
    health = GetComponentInParent<::Health>(true);
}

bool HitBox::IsAlive() const {
    return health && health->IsAlive();
}

HurtResultEnum HitBox::Hurt(DamageStruct ds) {
    return health ? health->Hurt(ds) : HurtResultEnum::miss;
}

HealResultEnum HitBox::Heal(HealStruct hs) {
    return health ? health->Heal(hs) : HealResultEnum::none;
}

TeamEnum HitBox::Team() const {
    return health ? health->Team() : TeamEnum::world;
}

void HitBox::SetTeam(TeamEnum team) {
    // Without an owner there is nowhere to keep the team, so the value is dropped.
    if (health)
        health->SetTeam(team);
}
