#include "game/ui/LevelTitle.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/LevelManager.h"
#include "game/phases/main/Panel.h"

namespace Orlath::UI::Elements {

RAGMERGE_REGISTER_COMPONENT(LevelTitle)

void LevelTitle::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, _titleTextBeforeNum);
    FIELD(v, _titleTextAfterNum);
}

void LevelTitle::Awake() {
    _panel = GetComponentInParent<Orlath::UI::Main::Panel>(true);
    _titleUI = GetComponentInChildren<engine::RichTextLabel>(true);
}

// Subscribed while enabled rather than from every enabling to destruction: a panel hides by
// deactivating itself, so the latter would add one more call per show.
void LevelTitle::OnEnable() {
    if (_panel && !panelShow_.connected())
        panelShow_ = _panel->onPanelShow.Connect(this, &LevelTitle::HandleOnPanelShow);
    HandleOnPanelShow();
}

void LevelTitle::OnDisable() {
    panelShow_.Disconnect();
}

void LevelTitle::HandleOnPanelShow() {
    const LevelManager* levels = LevelManager::Default();
    if (_titleUI)
        _titleUI->SetText(Format(_titleTextBeforeNum, levels ? levels->CurrentLevelCount() : 1,
                                 _titleTextAfterNum));
}

std::string LevelTitle::Format(const std::string& before, int number, const std::string& after) {
    std::string text = before;
    text += ' ';
    text += std::to_string(number);
    text += ' ';
    text += after;
    return text;
}

}  // namespace Orlath::UI::Elements
