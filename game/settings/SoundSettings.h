#pragma once

// The player's sound choices, kept in the persistent store: effects on/off and music on/off,
// both on for a fresh install. A session mute (the --mute option) turns both off for this run
// without touching what is stored.
class SoundSettings {
public:
    static constexpr const char* PREFS_SOUND_EFFECTS = "SoundEffectsOn";
    static constexpr const char* PREFS_MUSIC = "MusicOn";

    static bool EffectsOn();
    static bool MusicOn();
    static void SetEffectsOn(bool on);
    static void SetMusicOn(bool on);

    static void SetSessionMute(bool muted) { sessionMute_ = muted; }
    static bool SessionMute() { return sessionMute_; }

    // What is stored, ignoring the session mute (what the settings panel shows).
    static bool StoredEffectsOn();
    static bool StoredMusicOn();

private:
    static inline bool sessionMute_ = false;
};
