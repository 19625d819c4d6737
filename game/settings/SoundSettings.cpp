/*
 * Keeps each choice as an integer preference, nonzero meaning on, and combines it with the session
 * mute when asked.
 */
#include "game/settings/SoundSettings.h"

#include "engine/platform/PlayerPrefs.h"

bool SoundSettings::StoredEffectsOn() {
    return engine::PlayerPrefs::Current().GetInt(PREFS_SOUND_EFFECTS, 1) != 0;
}

bool SoundSettings::StoredMusicOn() {
    return engine::PlayerPrefs::Current().GetInt(PREFS_MUSIC, 1) != 0;
}

// With the mute set this is false whatever is stored, and the store is not read.
bool SoundSettings::EffectsOn() {
    return !sessionMute_ && StoredEffectsOn();
}

bool SoundSettings::MusicOn() {
    return !sessionMute_ && StoredMusicOn();
}

void SoundSettings::SetEffectsOn(bool on) {
    engine::PlayerPrefs::Current().SetInt(PREFS_SOUND_EFFECTS, on ? 1 : 0);
}

void SoundSettings::SetMusicOn(bool on) {
    engine::PlayerPrefs::Current().SetInt(PREFS_MUSIC, on ? 1 : 0);
}
