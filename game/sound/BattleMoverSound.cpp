/*
 * Connects to the merge event of the BattleMover on the same object and plays a random option of
 * the named pack each time it fires. Without a mover, nothing is connected.
 */
#include "game/sound/BattleMoverSound.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/soundbank/SoundHolder.h"

RAGMERGE_REGISTER_COMPONENT(BattleMoverSound)

void BattleMoverSound::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, soundMerge);
}

void BattleMoverSound::Awake() {
    mover = GetComponent<BattleMover>();
    if (mover)
        merged_ = mover->OnMergeComplete.Connect(this, &BattleMoverSound::OnMergeComplete);
}

// The character and cell are ignored, so the sound is the same for each merge.
void BattleMoverSound::OnMergeComplete(Character*, BattlefieldCell*) {
    if (SoundHolder* holder = SoundHolder::Default())
        holder->PlayFromSoundPack(soundMerge, false);
}
