/*
 * Passes one back press down a fixed order of takers: the quit card, the last opened panel, the
 * battle controls, and then an action chosen by the current phase. The first that takes the press
 * ends it, so one press never does two things. The quit card's buttons report through AnswerQuit,
 * which only records the wish that QuitWanted hands to the caller.
 */
#include "game/ui/UIBackKey.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/controls/UIButton.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/UIBattleControls.h"
#include "game/ui/UIEndBattlePanel.h"

RAGMERGE_REGISTER_COMPONENT(UIBackKey)
RAGMERGE_REGISTER_COMPONENT(UIQuitAnswerButton)

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

bool UIBackKey::Press() {
    if (!default_)
        return false;
    default_->Back();
    return true;
}

void UIBackKey::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, quitCard);
}

void UIBackKey::Awake() {
    default_ = this;
}

void UIBackKey::Start() {
    if (quitCard)
        quitCard->SetActive(false);
}

bool UIBackKey::Asking() const {
    return quitCard && quitCard->activeSelf();
}

void UIBackKey::AskQuit() {
    if (quitCard)
        quitCard->SetActive(true);
}

void UIBackKey::AnswerQuit(bool quit) {
    if (quitCard)
        quitCard->SetActive(false);
    quitWanted_ = quit;
}

void UIBackKey::Back() {
    // A second press while the card is up counts as NO.
    if (Asking()) {
        AnswerQuit(false);
        return;
    }
    UIManager* ui = UIManager::Default();
    if (ui && ui->CloseLastOpened())
        return;
    if (UIBattleControls* controls = UIBattleControls::Default(); controls && controls->Back())
        return;
    // Without a UIManager the phase counts as Start, so the Win and Fail cases are reached only
    // when `ui` is set.
    const UIState state = ui ? ui->CurentState() : UIState::Start;
    switch (state) {
        case UIState::Start:
            AskQuit();
            break;
        case UIState::Win:
        case UIState::Fail: {
            // What the result screen's own button does: on to the next level, or again.
            auto* panel = dynamic_cast<UIEndBattlePanel*>(ui->PanelOf(state));
            UIButton* next = panel ? panel->nextButton.Get() : nullptr;
            // A result button that is still hidden is not pressed, so the key cannot act before
            // the player could.
            if (next && next->button() && next->gameObject().activeInHierarchy())
                next->button()->Press();
            break;
        }
        case UIState::Process:
            break;
    }
}

void UIQuitAnswerButton::Fields(engine::FieldVisitor& v) {
    UIButton::Fields(v);
    FIELD(v, quit);
}

void UIQuitAnswerButton::Click() {
    UIButton::Click();
    if (UIBackKey* back = UIBackKey::Default())
        back->AnswerQuit(quit);
}
