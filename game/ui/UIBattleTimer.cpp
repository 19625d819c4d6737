/*
 * Chooses once per frame what a clock label reads, from the UI state and the current battle.
 * LateUpdate settles on the remaining time, a fixed text or nothing and passes that to Show or
 * Hide. Those two keep visible_ and shown_ in step with the label, so its object and its text are
 * touched only on a change.
 */
#include "game/ui/UIBattleTimer.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RichTextLabel.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/CurrentLevel.h"
#include "game/phases/main/UIManager.h"

RAGMERGE_REGISTER_COMPONENT(UIBattleTimer)

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

namespace {

const engine::Color kCalm(1.0f, 1.0f, 1.0f, 1.0f);
const engine::Color kWarn(229.0f / 255.0f, 72.0f / 255.0f, 77.0f / 255.0f, 1.0f);

}  // namespace

void UIBattleTimer::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, label);
    FIELD_RANGE(v, warnSeconds, 0.0, 3600.0);
}

void UIBattleTimer::Awake() {
    if (!label)
        label = GetComponentInChildren<engine::RichTextLabel>(true);
    // visible_ starts out true so that this first Hide deactivates the label's object instead of
    // returning early.
    Hide();
}

void UIBattleTimer::LateUpdate() {
    const UIManager* ui = UIManager::Default();
    const BattleMaster* master = CurrentBattleMaster();
    if (ui == nullptr || master == nullptr) {
        Hide();
        return;
    }
    const UIState state = ui->CurentState();
    if (state == UIState::Process) {
        const float left = master->TimeLeft();
        // The unrounded time is compared, so with warnSeconds at 10 a value of 10.4 reads "0:11"
        // in the calm colour and 10.0 reads "0:10" in red.
        Show(Format(left), left <= warnSeconds);
    } else if ((state == UIState::Win || state == UIState::Fail) && master->EndedByTime()) {
        Show("TIME UP", true);
    } else {
        Hide();
    }
}

std::string UIBattleTimer::Format(float secondsLeft) {
    // Negative time is clamped to 0 and fractions round up: 59.2 becomes 60 and reads "1:00", and
    // 0.1 still reads "0:01".
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    const int seconds = whole % 60;
    return std::to_string(whole / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

void UIBattleTimer::Show(const std::string& text, bool warn) {
    if (!label)
        return;
    if (!visible_) {
        label->gameObject().SetActive(true);
        visible_ = true;
    }
    if (text != shown_) {
        shown_ = text;
        label->SetText(text);
    }
    label->color = warn ? kWarn : kCalm;
}

void UIBattleTimer::Hide() {
    if (!label || !visible_)
        return;
    label->gameObject().SetActive(false);
    visible_ = false;
    // With the text forgotten, the next Show sets it again even if it is the same as before.
    shown_.clear();
}
