/*
 * Rates the surviving party and writes the stars into the label on its own object, on enabling and
 * whenever the parent panel announces that it is shown.
 */
#include "game/ui/UIWinStars.h"

#include "engine/core/Fields.h"
#include "engine/ui/RichTextLabel.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/flow/CurrentLevel.h"
#include "game/phases/main/Panel.h"

RAGMERGE_REGISTER_COMPONENT(UIWinStars)

void UIWinStars::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
}

void UIWinStars::Awake() {
    panel_ = GetComponentInParent<Orlath::UI::Main::Panel>(true);
    label_ = GetComponent<engine::RichTextLabel>();
}

void UIWinStars::OnEnable() {
    // The flag keeps a repeated enable from adding the handler twice, and OnDisable from removing
    // one that was never added.
    if (panel_ && !subscribed_) {
        panel_->onPanelShow.Add(this, &UIWinStars::HandleOnPanelShow);
        subscribed_ = true;
    }
    HandleOnPanelShow();
}

void UIWinStars::OnDisable() {
    if (panel_ && subscribed_)
        panel_->onPanelShow.Remove(this, &UIWinStars::HandleOnPanelShow);
    subscribed_ = false;
}

// Doubling alive avoids rounding: of 5 fighters, 3 alive give 6 >= 5 and two stars, while 2 give 4
// and one. An empty party earns three.
int UIWinStars::Stars(int alive, int total) {
    if (total <= 0 || alive >= total)
        return 3;
    return alive * 2 >= total ? 2 : 1;
}

std::string UIWinStars::Format(int stars) {
    std::string text;
    for (int i = 0; i < 3; ++i) {
        text += i < stars ? "<color=#ffc531>\u2605</color>" : "<color=#00000059>\u2605</color>";
        if (i < 2)
            text += ' ';
    }
    return text;
}

void UIWinStars::HandleOnPanelShow() {
    const BattlefieldArea* party = CurrentPlayerArea();
    shown_ = party ? Stars(party->GetAliveCount(), party->CharactersCount()) : 3;
    if (label_)
        label_->SetText(Format(shown_));
}
