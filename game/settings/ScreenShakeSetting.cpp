/*
 * Reads and writes one integer preference as a flag, where a nonzero value counts as on.
 */
#include "game/settings/ScreenShakeSetting.h"

#include "engine/platform/PlayerPrefs.h"

bool ScreenShakeSetting::On() {
    return engine::PlayerPrefs::Current().GetInt(PREFS_SCREEN_SHAKE, 1) != 0;
}

void ScreenShakeSetting::SetOn(bool on) {
    engine::PlayerPrefs::Current().SetInt(PREFS_SCREEN_SHAKE, on ? 1 : 0);
}
