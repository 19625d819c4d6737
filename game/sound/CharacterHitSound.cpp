/*
 * Listens to the Health on the same object and answers both of its events with one random option
 * from the named pack. Without a Health, nothing is connected.
 */
#include "game/sound/CharacterHitSound.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/combat/Health.h"
#include "game/soundbank/SoundHolder.h"

RAGMERGE_REGISTER_COMPONENT(CharacterHitSound)

void CharacterHitSound::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, sound);
}

void CharacterHitSound::Awake() {
    health = GetComponent<Health>();
    if (health) {
        healthEvents_ += health->OnHurt.Connect(this, &CharacterHitSound::OnHit);
        // Shares the handler with OnHurt, as the sound does not depend on the damage.
        healthEvents_ += health->OnDeath.Connect(this, &CharacterHitSound::OnHit);
    }
}

void CharacterHitSound::OnHit(DamageStruct) {
    if (SoundHolder* holder = SoundHolder::Default())
        holder->PlayFromSoundPack(sound, false);
}
