#pragma once

// Whether a kill shakes the screen; kept in the persistent store, on for a fresh install.
class ScreenShakeSetting {
public:
    static constexpr const char* PREFS_SCREEN_SHAKE = "ScreenShakeOn";

    static bool On();
    static void SetOn(bool on);
};
