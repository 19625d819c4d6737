/*
 * Keeps a won level and an unpaid reward in the preference store until they are carried out.
 * RecordWin and SetRewardOwed write the two records; Settle turns them into the completed count
 * and the balance, then deletes them. The keeper component runs Settle as it awakes, then listens
 * for level placements to drop a record the count has caught up with.
 */
#include "game/flow/WonLevel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/platform/PlayerPrefs.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"

RAGMERGE_REGISTER_COMPONENT(WonLevelKeeper)

namespace won_level {

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

int Completed() {
    return engine::PlayerPrefs::Current().GetIntInRange(LevelManager::PREFS_KEY_LEVEL_ID, 0, 0,
                                                        kMaxInt);
}

}  // namespace

void RecordWin() {
    const int completed = Completed();
    // Keeps the count to reach, not a step to add, so carrying it out again changes nothing: with
    // 4 completed, 5 is stored. The largest int stays as it is instead of overflowing.
    engine::PlayerPrefs::Current().SetInt(PREFS_WON_LEVEL,
                                          completed == kMaxInt ? completed : completed + 1);
}

void SetRewardOwed(int amount) {
    engine::Prefs& prefs = engine::PlayerPrefs::Current();
    if (amount > 0)
        prefs.SetInt(PREFS_REWARD_OWED, amount);
    else if (prefs.HasKey(PREFS_REWARD_OWED))
        prefs.DeleteKey(PREFS_REWARD_OWED);
}

void Settle() {
    engine::Prefs& prefs = engine::PlayerPrefs::Current();
    if (prefs.HasKey(PREFS_WON_LEVEL)) {
        const int won = prefs.GetIntInRange(PREFS_WON_LEVEL, 0, 0, kMaxInt);
        // With 5 recorded and 4 completed the win is still pending; with 5 and 5 the count has
        // already risen, so no report goes out and only the key is deleted.
        if (won > Completed()) {
            // The report the Next button would have sent, before the count rises, as it does.
            if (LevelManager* levels = LevelManager::Default())
                levels->SendComplete();
            prefs.SetInt(LevelManager::PREFS_KEY_LEVEL_ID, won);
        }
        prefs.DeleteKey(PREFS_WON_LEVEL);
    }
    const int owed = prefs.GetIntInRange(PREFS_REWARD_OWED, 0, 0, kMaxInt);
    if (owed > 0) {
        // Written to the store directly: the money service may not be awake yet.
        const std::int64_t balance =
            prefs.GetIntInRange(MoneyService::PREFS_KEY_MONEY, 0, 0, kMaxInt);
        // The sum is made in 64 bits and capped, so a balance near the largest int stops there
        // instead of wrapping.
        prefs.SetInt(MoneyService::PREFS_KEY_MONEY,
                     static_cast<int>(std::min<std::int64_t>(balance + owed, kMaxInt)));
        if (MoneyService* money = MoneyService::Default())
            money->OnMoneyChanged.Invoke();
    }
    // Removes the key, so a second Settle finds nothing left to pay.
    SetRewardOwed(0);
}

}  // namespace won_level

void WonLevelKeeper::Awake() {
    won_level::Settle();
    if (LevelManager* levels = LevelManager::Default()) {
        levels->OnLevelLoaded.Add(this, &WonLevelKeeper::OnLevelLoaded);
        subscribed_ = true;
    }
}

void WonLevelKeeper::OnDestroy() {
    // Looked up again because the level manager may be gone by now.
    if (subscribed_ && LevelManager::Default())
        LevelManager::Default()->OnLevelLoaded.Remove(this, &WonLevelKeeper::OnLevelLoaded);
    subscribed_ = false;
}

void WonLevelKeeper::OnLevelLoaded() {
    // Next has raised the count by now; only a stale record is left to clear.
    constexpr int kMax = std::numeric_limits<int>::max();
    engine::Prefs& prefs = engine::PlayerPrefs::Current();
    // A record above the count is a win still to be carried out and has to survive this.
    if (prefs.HasKey(won_level::PREFS_WON_LEVEL) &&
        prefs.GetIntInRange(won_level::PREFS_WON_LEVEL, 0, 0, kMax) <=
            prefs.GetIntInRange(LevelManager::PREFS_KEY_LEVEL_ID, 0, 0, kMax))
        prefs.DeleteKey(won_level::PREFS_WON_LEVEL);
}
