/*
 * Connects to the shot event of the Weapon on the same object and plays a random option of the
 * named pack per shot. Without a weapon, nothing is connected.
 */
#include "game/sound/WeaponSound.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/soundbank/SoundHolder.h"
#include "game/weapons/Weapon.h"

RAGMERGE_REGISTER_COMPONENT(WeaponSound)

void WeaponSound::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, sound);
}

void WeaponSound::Awake() {
    weapon = GetComponent<Weapon>();
    if (weapon)
        shot_ = weapon->OnShoot.Connect(this, &WeaponSound::OnShoot);
}

void WeaponSound::OnShoot() {
    // The name is empty by default, so a weapon stays silent until one is set.
    if (sound.empty())
        return;
    if (SoundHolder* holder = SoundHolder::Default())
        holder->PlayFromSoundPack(sound, false);
}
