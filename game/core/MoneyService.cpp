#include "game/core/MoneyService.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameData.h"

RAGMERGE_REGISTER_COMPONENT(MoneyService)

namespace {

// A balance at the edge of the integer range stays there instead of wrapping.
int Saturate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

void MoneyService::Awake() {
    default_ = this;
}

void MoneyService::Start() {
    BankrotCheck();
}

int MoneyService::GetMoney() const {
    return engine::PlayerPrefs::Current().GetInt(PREFS_KEY_MONEY, 0);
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

void MoneyService::BankrotCheck() {
    if (GetMoney() > 0)
        return;
    // Without a live configuration the asset defaults apply.
    const GameData* data = GameData::Default();
    AddMoney(data != nullptr ? data->startMoney : GameData().startMoney);
}
