/*
 * Stores the choice as an integer, nonzero meaning on, and consults it before vibrating.
 */
#include "game/settings/VibrationSetting.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Vibration.h"

bool VibrationSetting::On() {
    return engine::PlayerPrefs::Current().GetInt(PREFS_VIBRATION, 1) != 0;
}

void VibrationSetting::SetOn(bool on) {
    engine::PlayerPrefs::Current().SetInt(PREFS_VIBRATION, on ? 1 : 0);
}

// Reads the choice at call time, so a change applies from the next call.
void VibrationSetting::Buzz(int milliseconds) {
    if (On())
        engine::Vibrate(milliseconds);
}
