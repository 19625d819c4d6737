/*
 * Runs a displayed sum after a moving target: the hits' earnings plus what the end panel has
 * credited. Each LateUpdate works out the target afresh, moves shown_ towards it and lets Show
 * write the whole part.
 */
#include "game/ui/UIRewardCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/ui/CoinText.h"
#include "game/ui/UIEndBattlePanel.h"
#include "game/ui/UIProcessPanel.h"

RAGMERGE_REGISTER_COMPONENT(UIRewardCounter)

namespace {
// Units per second at the least, and the share of the gap closed per second.
constexpr float kMinRate = 12.0f;
constexpr float kCatchUp = 6.0f;
}  // namespace

void UIRewardCounter::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, panel);
    FIELD(v, label);
}

int UIRewardCounter::Credited(const UIEndBattlePanel& panel) {
    // totalMoney is taken as the part still owed: 100 shown with 70 left gives 30.
    return std::clamp(panel.RewardShown() - panel.totalMoney, 0, panel.RewardShown());
}

void UIRewardCounter::OnEnable() {
    if (!battlePanel_)
        battlePanel_ = world().FindObjectOfType<UIProcessPanel>(true);
    shown_ = 0.0f;
    // No shown value is negative, so -1 makes the Show below write even a zero.
    written_ = -1;
    Show();
}

void UIRewardCounter::LateUpdate() {
    if (!panel)
        return;
    const int hits = battlePanel_ ? battlePanel_->EarnedThisBattle() : 0;
    const float target = static_cast<float>(hits + Credited(*panel));
    // A gap of 60 closes at 360 units a second, a gap of 1 at the floor of 12.
    const float step =
        std::max(kMinRate, (target - shown_) * kCatchUp) * world().time().unscaledDeltaTime;
    shown_ = target < shown_ ? target : std::min(target, shown_ + step);
    Show();
}

void UIRewardCounter::Show() {
    const int value = static_cast<int>(std::floor(shown_));
    if (!label || value == written_)
        return;
    written_ = value;
    label->SetText(EarnedCoinText(value));
}
