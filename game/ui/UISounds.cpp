/*
 * Forwards a sound pack's name to the default sound holder.
 */
#include "game/ui/UISounds.h"

#include "game/soundbank/SoundHolder.h"

void PlayUISound(const char* soundPack) {
    if (SoundHolder* sounds = SoundHolder::Default())
        sounds->PlayFromSoundPack(soundPack, false);
}
