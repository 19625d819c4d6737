#pragma once

#include "engine/core/Component.h"

// A battle's outcome counts at its verdict, not when the player leaves the result screen: the
// level won and the result screen's reward not yet credited are kept in the store at once, so a
// game closed on the victory screen comes back on the next level with every coin of that win
// counted once. The keys are read only by this file; "CurrentLevelCount" and "MoneyCount" keep
// their meaning (completed levels, balance), and these two only say what the next start has to
// carry out.
namespace won_level {

// The completed-level count once the won level is carried out.
inline constexpr const char* PREFS_WON_LEVEL = "WonLevelCount";
// What the result screen still owes the balance.
inline constexpr const char* PREFS_REWARD_OWED = "RewardOwed";

// At the verdict of a win: the level being played is completed.
void RecordWin();
// The result screen's reward still to credit; 0 removes the key.
void SetRewardOwed(int amount);
// Carries out a win that was not yet carried out (raises the completed count and sends the
// completed report) and credits an owed reward, then removes both keys. Idempotent: a win the
// Next button already carried out changes nothing.
void Settle();

}  // namespace won_level

// Settles a kept win before the level manager picks the level to place: the scene places it
// before the LevelManager. Later placements only clear what they carried out.
class WonLevelKeeper final : public engine::Behaviour {
    RAGMERGE_TYPE(WonLevelKeeper)
public:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded();
    bool subscribed_ = false;
};
