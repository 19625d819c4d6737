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
    FIELD(v, timeUpLabel);
    FIELD_RANGE(v, warnSeconds, 0.0, 3600.0);
}

void UIBattleTimer::Awake() {
    ShowClock("", false);
    ShowTimeUp(false);
}

void UIBattleTimer::LateUpdate() {
    const UIManager* ui = UIManager::Default();
    const BattleMaster* master = CurrentBattleMaster();
    const UIState state = ui != nullptr ? ui->CurentState() : UIState::Start;
    if (master != nullptr && state == UIState::Process) {
        const float left = master->TimeLeft();
        ShowClock(Format(left), left <= warnSeconds);
    } else {
        ShowClock("", false);
    }
    ShowTimeUp(master != nullptr && (state == UIState::Win || state == UIState::Fail) &&
               master->EndedByTime());
}

std::string UIBattleTimer::Format(float secondsLeft) {
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    const int seconds = whole % 60;
    return std::to_string(whole / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

// An empty text hides the clock.
void UIBattleTimer::ShowClock(const std::string& text, bool warn) {
    if (!label)
        return;
    const bool show = !text.empty();
    if (show != clockVisible_) {
        label->gameObject().SetActive(show);
        clockVisible_ = show;
    }
    if (!show)
        return;
    if (text != shown_) {
        shown_ = text;
        label->SetText(text);
    }
    label->color = warn ? kWarn : kCalm;
}

void UIBattleTimer::ShowTimeUp(bool show) {
    if (!timeUpLabel || show == timeUpVisible_)
        return;
    timeUpLabel->gameObject().SetActive(show);
    timeUpVisible_ = show;
}
