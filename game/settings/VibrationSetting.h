#pragma once

// Whether the game buzzes the phone (a fighter picked up); kept in the persistent store, on
// for a fresh install.
class VibrationSetting {
public:
    static constexpr const char* PREFS_VIBRATION = "VibrationOn";

    static bool On();
    static void SetOn(bool on);
    // A buzz of `milliseconds` when the player has vibration on.
    static void Buzz(int milliseconds);
};
