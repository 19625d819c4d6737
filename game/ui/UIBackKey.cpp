#include "game/ui/UIBackKey.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/UIButton.h"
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

void UIBackKey::OnDestroy() {
    open_.clear();
}

void UIBackKey::Opened(const void* owner, std::function<void()> close) {
    Closed(owner);
    open_.push_back({owner, std::move(close)});
}

void UIBackKey::Closed(const void* owner) {
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [owner](const Open& o) { return o.owner == owner; }),
                open_.end());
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
    if (Asking()) {
        AnswerQuit(false);
        return;
    }
    if (!open_.empty()) {
        // The close may open or close others: taken off before it runs.
        Open top = std::move(open_.back());
        open_.pop_back();
        top.close();
        return;
    }
    if (UIBattleControls* controls = UIBattleControls::Default(); controls && controls->Back())
        return;
    const UIManager* ui = UIManager::Default();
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
