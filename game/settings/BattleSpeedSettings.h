#pragma once

#include <optional>

// The battle speed the player chose (x1 or x2), kept in the persistent store; x1 for a fresh
// install and for anything stored that is not a speed the game offers. A session speed (the
// --speed option, or x1 for scripted and headless runs) rules this run instead, without
// touching what is stored: a change made during such a run lasts for the run only.
class BattleSpeedSettings {
public:
    static constexpr const char* PREFS_BATTLE_SPEED = "BattleSpeed";
    static constexpr int kNormal = 1;
    static constexpr int kFast = 2;

    static bool IsOffered(int speed) { return speed == kNormal || speed == kFast; }

    // The speed of this run's battles.
    static int Current();
    // The stored choice, or the session's while one is set. Speeds not offered are ignored.
    static void Set(int speed);
    // x1 -> x2 -> x1; answers the new speed.
    static int Toggle();

    static int Stored();
    static void SetSessionSpeed(std::optional<int> speed) {
        session_ = speed && IsOffered(*speed) ? speed : std::nullopt;
    }
    static std::optional<int> SessionSpeed() { return session_; }

private:
    static inline std::optional<int> session_;
};
