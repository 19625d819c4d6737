/*
 * Writes the money service's balance into the rich text label on the same object. OnEnable writes
 * it once and then subscribes to balance changes; OnDisable drops the subscription. A refresh does
 * nothing while the label or the service is missing.
 */
#include "game/ui/MoneyCounter.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/MoneyService.h"

RAGMERGE_REGISTER_COMPONENT(MoneyCounter)

namespace {
constexpr const char* kCoin = "<sprite index=0>";
}

void MoneyCounter::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, _coinRight);
}

void MoneyCounter::Awake() {
    _tmp = GetComponent<engine::RichTextLabel>();
}

// No blank separates the parts: 120 gives "120<sprite index=0>" with coinRight and "<sprite
// index=0>120" without.
std::string MoneyCounter::Format(int money, bool coinRight) {
    const std::string number = std::to_string(money);
    std::string text;
    text.append(coinRight ? number : kCoin);
    text.append(coinRight ? kCoin : number);
    return text;
}

void MoneyCounter::OnEnable() {
    HandleOnMoneyUpdated();
    if (MoneyService* money = MoneyService::Default())
        moneyChanged_ = money->OnMoneyChanged.Connect(this, &MoneyCounter::HandleOnMoneyUpdated);
}

void MoneyCounter::OnDisable() {
    moneyChanged_.Disconnect();
}

void MoneyCounter::HandleOnMoneyUpdated() {
    MoneyService* money = MoneyService::Default();
    if (!_tmp || money == nullptr)
        return;
    _tmp->SetText(Format(money->GetMoney(), _coinRight));
}
