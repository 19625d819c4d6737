#include "game/core/MoneyService.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameData.h"

RAGMERGE_REGISTER_COMPONENT(MoneyService)

namespace {

// A balance at the edge of the integer range stays there instead of wrapping, and is never
// negative.
int Saturate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

void MoneyService::Awake() {
    default_ = this;
}

void MoneyService::Start() {
    BankrotCheck();
}

int MoneyService::GetMoney() const {
    return engine::PlayerPrefs::Current().GetIntInRange(PREFS_KEY_MONEY, 0, 0,
                                                        std::numeric_limits<int>::max());
}

void MoneyService::AddMoney(int count) {
    engine::PlayerPrefs::Current().SetInt(PREFS_KEY_MONEY,
                                          Saturate(std::int64_t{GetMoney()} + count));
    OnMoneyChanged.Invoke();
}

void MoneyService::SpendMoney(int count) {
    engine::PlayerPrefs::Current().SetInt(
        PREFS_KEY_MONEY, Saturate(std::max<std::int64_t>(std::int64_t{GetMoney()} - count, 0)));
    OnMoneyChanged.Invoke();
}

namespace {

int StartMoney() {
    return GameData::Current().startMoney;
}

}  // namespace

void MoneyService::BankrotCheck() {
    if (GetMoney() > 0)
        return;
    AddMoney(StartMoney());
}

void MoneyService::BankrotCheck(bool ownsFighter, int nextPrice) {
    BankrotCheck();
    const int money = GetMoney();
    if (ownsFighter || money >= nextPrice)
        return;
    // The same top-up, or as much as the next fighter needs if that is more.
    AddMoney(std::max(StartMoney(), nextPrice - money));
}
