#include "game/settings/BattleSpeedSettings.h"

#include "engine/platform/PlayerPrefs.h"

int BattleSpeedSettings::Stored() {
    // A value of another type reads as the fallback, and an int out of the offer as x1.
    const int stored = engine::PlayerPrefs::Current().GetInt(PREFS_BATTLE_SPEED, kNormal);
    return IsOffered(stored) ? stored : kNormal;
}

int BattleSpeedSettings::Current() {
    return session_ ? *session_ : Stored();
}

void BattleSpeedSettings::Set(int speed) {
    if (!IsOffered(speed))
        return;
    if (session_)
        session_ = speed;
    else
        engine::PlayerPrefs::Current().SetInt(PREFS_BATTLE_SPEED, speed);
}

int BattleSpeedSettings::Toggle() {
    Set(Current() == kFast ? kNormal : kFast);
    return Current();
}
