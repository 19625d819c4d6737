/*
 * Teaches the first purchase by leaving the player just the add button to press. The first
 * LateUpdate runs UpdateTutorial: it checks the scene, empties and saves the board, makes a
 * purchase affordable, locks both buttons and starts the looping tap over the add button.
 * OnAddClick then gives the controls back and hides the add button, which returns when the phase
 * leaves Start or, failing that, in OnDestroy. holdsControls_ and addHidden_ record what is still
 * held, so that OnDestroy knows what to undo.
 */
#include "game/ui/UITutorialCharacterBuy.h"

#include <string>

#include "engine/core/EaseField.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/controls/UIButton.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/CurrentBattle.h"
#include "game/ui/TutorialSteps.h"
#include "game/ui/UIAddCharacterButton.h"
#include "game/ui/UIStartPanel.h"

RAGMERGE_REGISTER_COMPONENT(UITutorialCharacterBuy)

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

constexpr float kFadeSeconds = 0.25f;

}  // namespace

void UITutorialCharacterBuy::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, hand);
    FIELD(v, _mainGroup);
    FIELD(v, background);
    FIELD(v, _title);
    FIELD(v, _handScale);
    FIELD(v, duration);
    FIELD(v, ease);
}

// The references inside the overlay are resolved only after the fields are read, so they
// are checked when the lesson sets up.
std::string UITutorialCharacterBuy::MissingPart() const {
    return tutorial::MissingOverlayPart(hand.Get(), _mainGroup.Get(), _title.Get());
}

// Runs before the first LateUpdate, so the overlay is invisible until UpdateTutorial fades it in.
void UITutorialCharacterBuy::Start() {
    if (_mainGroup)
        _mainGroup->alpha = 0.0f;
}

void UITutorialCharacterBuy::LateUpdate() {
    if (updated)
        return;
    UpdateTutorial();
    // Set even after a lesson that turned itself off, so it is not tried again on a later frame.
    updated = true;
}

bool UITutorialCharacterBuy::MoneyCheck() const {
    return tutorial::MoneyCheck();
}

void UITutorialCharacterBuy::UpdateTutorial() {
    if (!tutorial::EarlyLevel()) {
        gameObject().SetActive(false);
        return;
    }
    // Checked before anything changes, so a broken scene leaves the board as it was.
    std::string error = MissingPart();
    UIStartPanel* panel = nullptr;
    if (error.empty())
        panel = tutorial::FindStartPanel(gameObject(), error);
    else
        error = "tutorial '" + gameObject().name() + "': " + error;
    area = CurrentPlayerArea();
    if (panel == nullptr || !area) {
        engine::LogError(panel == nullptr ? error
                                          : "tutorial '" + gameObject().name() +
                                                "': no player battlefield in the current level");
        gameObject().SetActive(false);
        return;
    }
    bool removed = false;
    // The loop relies on TakeOff shortening the list by the fighter it is given; a null entry has
    // nothing to take off and is popped directly.
    while (area->CharactersCount() > 0) {
        Character* fighter = area->GetCharacter(area->CharactersCount() - 1);
        if (fighter == nullptr) {
            area->characters.pop_back();
            continue;
        }
        tutorial::TakeOff(*area, *fighter);
        removed = true;
    }
    // A board that was empty, or held nothing but null entries, is not saved again.
    if (removed)
        tutorial::SaveBoard();
    tutorial::MakeAffordable();

    gameObject().SetActive(true);
    start = panel->StartButton();
    start->SetInteractable(false);
    start->SetLock(true);
    add = dynamic_cast<UIAddCharacterButton*>(panel->AddButton());
    add->UpdateText();
    add->SetInteractable(true);
    add->SetLock(true);
    // From here on OnDestroy has to take the locks off, until OnAddClick has done so.
    holdsControls_ = true;

    if (hand)
        hand->alpha = 0.0f;
    if (UIManager* ui = UIManager::Default())
        stateChanged_ = ui->OnStateChanged.Connect(this, &UITutorialCharacterBuy::OnStateChanged);
    addClick_ = add->OnClickAction.Connect(this, &UITutorialCharacterBuy::OnAddClick);
    if (_mainGroup)
        tutorial::Fade(world(), *_mainGroup, 1.0f, kFadeSeconds);
    BuyStage();
}

void UITutorialCharacterBuy::BuyStage() {
    if (_title) {
        _title->SetEnabled(true);
        _title->SetText("BUY");
    }
    _anim.Kill();
    if (add && hand) {
        // The tap ends on the button and starts at an offset from it: with the button at (500,
        // 300) and an offset of (80, -60) it starts at (580, 240).
        const glm::vec2 to = engine::RectTransform::Of(add->gameObject()).ScreenPosition();
        const glm::vec2 from = to + tutorial::TapStartOffset(*hand);
        _anim = world().tweens().CreateSequence();
        _anim.Append(BuildHandUIClickAnim(from, to));
        // The sequence never ends by itself, which is why OnStateChanged and OnDestroy kill it.
        _anim.SetLoops(engine::kInfiniteLoops, engine::LoopType::Restart);
    }
    if (_title)
        tutorial::PulseTitle(world(), *_title);
}

engine::Sequence UITutorialCharacterBuy::BuildHandUIClickAnim(glm::vec2 from, glm::vec2 to) {
    return tutorial::BuildTap(world(), {hand.Get(), _handScale, duration, ease}, from, to);
}

void UITutorialCharacterBuy::OnAddClick() {
    if (_mainGroup)
        tutorial::Fade(world(), *_mainGroup, 0.0f, kFadeSeconds);
    // Cleared here because the locks go just below; OnDestroy must not release controls that
    // something else may have locked since.
    holdsControls_ = false;
    if (add) {
        // Remembered so that OnDestroy shows the button again if the lesson goes before the battle
        // begins.
        addHidden_ = true;
        add->gameObject().SetActive(false);
        add->SetInteractable(false);
        add->SetLock(false);
    }
    if (start) {
        start->SetLock(false);
        start->SetInteractable(true);
    }
    // The lesson answers one click; later purchases pass it by.
    addClick_.Disconnect();
}

void UITutorialCharacterBuy::OnStateChanged(UIState, UIState to) {
    if (to == UIState::Start)
        return;
    if (_mainGroup) {
        // The tween keeps its own references instead of this, and tests them before use. Should
        // OnDestroy kill it before it completes, addHidden_ is still set and the button is shown
        // there.
        engine::Ref<UIAddCharacterButton> button = add;
        engine::Ref<engine::CanvasGroup> group = _mainGroup;
        world()
            .tweens()
            .To([group] { return group ? group->alpha : 0.0f; },
                [group](float a) {
                    if (group)
                        group->alpha = a;
                },
                0.0f, kFadeSeconds)
            .SetTarget(_mainGroup.Get())
            .OnComplete([button] {
                if (button)
                    button->gameObject().SetActive(true);
            });
    } else if (add) {
        // With no overlay to fade there is nothing to wait for.
        add->gameObject().SetActive(true);
    }
    _anim.Kill();
    if (_title)
        world().tweens().Kill(&_title->transform());
    if (hand)
        world().tweens().Kill(&hand->transform());
}

void UITutorialCharacterBuy::OnDestroy() {
    stateChanged_.Disconnect();
    addClick_.Disconnect();
    // A lesson that goes before it was finished never leaves the next level's controls held.
    if (holdsControls_) {
        if (start)
            start->SetLock(false);
        if (add)
            add->SetLock(false);
    }
    if (addHidden_ && add)
        add->gameObject().SetActive(true);
    holdsControls_ = addHidden_ = false;
    _anim.Kill();
    if (_mainGroup)
        world().tweens().Kill(_mainGroup.Get());
    if (_title)
        world().tweens().Kill(&_title->transform());
    if (hand)
        world().tweens().Kill(&hand->transform());
}
