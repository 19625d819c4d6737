#include "game/ui/UITutorialCharacterMerge.h"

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
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/controls/UIButton.h"
#include "game/core/GameData.h"
#include "game/flow/LevelMaster.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/CurrentBattle.h"
#include "game/ui/TutorialSteps.h"
#include "game/ui/UIAddCharacterButton.h"
#include "game/ui/UIStartPanel.h"

RAGMERGE_REGISTER_COMPONENT(UITutorialCharacterMerge)

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

constexpr float kFadeSeconds = 0.25f;
constexpr float kHoleAlpha = 0.9375f;

bool FirstIsStartKind(const BattlefieldArea& area) {
    const GameData* data = GameData::Default();
    const Character* first = area.GetCharacter(0);
    return data != nullptr && data->startCharacter && first != nullptr &&
           first->specifier == data->startCharacter->specifier;
}

BattleMover* CurrentLevelMover() {
    LevelMaster* master = CurrentLevelMaster();
    return master ? master->BattleMover() : nullptr;
}

}  // namespace

void UITutorialCharacterMerge::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, hand);
    FIELD(v, _mainGroup);
    FIELD(v, background);
    FIELD(v, hole);
    FIELD(v, _title);
    FIELD(v, _handScale);
    FIELD(v, duration);
    FIELD(v, ease);
}

// The references inside the overlay are resolved only after the fields are read, so they
// are checked when the lesson sets up.
std::string UITutorialCharacterMerge::MissingPart() const {
    if (!hole)
        return "hole: the merge lesson needs its darkening image";
    return tutorial::MissingOverlayPart(hand.Get(), _mainGroup.Get(), _title.Get());
}

void UITutorialCharacterMerge::Start() {
    if (_mainGroup)
        _mainGroup->alpha = 0.0f;
}

void UITutorialCharacterMerge::LateUpdate() {
    if (updated)
        return;
    UpdateTutorial();
    updated = true;
}

bool UITutorialCharacterMerge::MoneyCheck() const {
    return tutorial::MoneyCheck();
}

void UITutorialCharacterMerge::UpdateTutorial() {
    area = CurrentPlayerArea();
    if (!area || !area->HasAlive() || !FirstIsStartKind(*area) || !tutorial::EarlyLevel()) {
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
    mover = CurrentLevelMover();
    if (panel == nullptr || !mover) {
        engine::LogError(panel == nullptr ? error
                                          : "tutorial '" + gameObject().name() +
                                                "': no BattleMover in the current level");
        gameObject().SetActive(false);
        return;
    }
    bool removed = false;
    while (area->CharactersCount() > 1) {
        Character* fighter = area->GetCharacter(area->CharactersCount() - 1);
        if (fighter == nullptr) {
            area->characters.pop_back();
            continue;
        }
        tutorial::TakeOff(*area, *fighter);
        removed = true;
    }
    if (removed)
        tutorial::SaveBoard();
    tutorial::MakeAffordable();

    gameObject().SetActive(true);
    start = panel->StartButton();
    add = dynamic_cast<UIAddCharacterButton*>(panel->AddButton());
    add->UpdateText();

    if (hand)
        hand->alpha = 0.0f;
    if (_title)
        _title->SetEnabled(false);
    mover->OnSelect.Add(this, &UITutorialCharacterMerge::OnSelect);
    mover->OnMergeComplete.Add(this, &UITutorialCharacterMerge::OnMerge);
    subscribedMover_ = true;
    area->OnAdd.Add(this, &UITutorialCharacterMerge::OnAdd);
    subscribedArea_ = true;
    if (UIManager* ui = UIManager::Default()) {
        ui->OnStateChanged.Add(this, &UITutorialCharacterMerge::OnStateChanged);
        subscribedState_ = true;
    }

    start->SetInteractable(false);
    start->SetLock(true);
    holdsStart_ = true;
    if (hole)
        hole->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    start->gameObject().SetActive(false);

    if (_mainGroup)
        tutorial::Fade(world(), *_mainGroup, 1.0f, kFadeSeconds);
    BuyStage();
}

void UITutorialCharacterMerge::BuyStage() {
    if (_title) {
        _title->SetEnabled(true);
        _title->SetText("BUY");
    }
    _anim.Kill();
    if (add && hand) {
        const glm::vec2 to = engine::RectTransform::Of(add->gameObject()).ScreenPosition();
        const glm::vec2 from = to + tutorial::TapStartOffset(*hand);
        _anim = world().tweens().CreateSequence();
        _anim.Append(BuildHandUIClickAnim(from, to));
        _anim.SetLoops(engine::kInfiniteLoops, engine::LoopType::Restart);
    }
    if (_title)
        tutorial::PulseTitle(world(), *_title);
}

void UITutorialCharacterMerge::MergeStage() {
    if (_title) {
        _title->SetEnabled(true);
        _title->SetText("MERGE");
    }
    _anim.Kill();
    _anim = world().tweens().CreateSequence();
    if (hole)
        tutorial::Fade(world(), *hole, kHoleAlpha, kFadeSeconds);
    Character* bought = area ? area->GetCharacter(1) : nullptr;
    Character* first = area ? area->GetCharacter(0) : nullptr;
    if (hand && bought && first)
        _anim.Append(BuildHandAnim(bought->Center(), first->Center()));
    _anim.SetLoops(engine::kInfiniteLoops, engine::LoopType::Restart);
    if (_title)
        tutorial::PulseTitle(world(), *_title);
}

engine::Sequence UITutorialCharacterMerge::BuildHandUIClickAnim(glm::vec2 from, glm::vec2 to) {
    return tutorial::BuildTap(world(), {hand.Get(), _handScale, duration, ease}, from, to);
}

engine::Sequence UITutorialCharacterMerge::BuildHandAnim(glm::vec3 from, glm::vec3 to) {
    // Converted once: the start camera holds still while the lesson shows.
    return tutorial::BuildDrag(world(), {hand.Get(), _handScale, duration, ease},
                               tutorial::WorldToScreen(from), tutorial::WorldToScreen(to));
}

void UITutorialCharacterMerge::OnAdd(Character*) {
    if (!area || area->GetAliveCount() < 2)
        return;
    if (background)
        tutorial::Fade(world(), *background, 0.0f, kFadeSeconds);
    MergeStage();
    area->OnAdd.Remove(this, &UITutorialCharacterMerge::OnAdd);
    subscribedArea_ = false;
}

void UITutorialCharacterMerge::KillLoops() {
    engine::TweenManager& tweens = world().tweens();
    if (background)
        tweens.Kill(background.Get());
    if (_title)
        tweens.Kill(&_title->transform());
    if (hand)
        tweens.Kill(&hand->transform());
    _anim.Kill();
    if (hole)
        tweens.Kill(hole.Get());
}

void UITutorialCharacterMerge::OnSelect() {
    if (_mainGroup)
        tutorial::Fade(world(), *_mainGroup, 0.0f, kFadeSeconds);
    KillLoops();
}

void UITutorialCharacterMerge::OnMerge(Character*, BattlefieldCell*) {
    if (!start)
        return;
    holdsStart_ = false;
    start->SetLock(false);
    start->SetInteractable(true);
}

void UITutorialCharacterMerge::OnStateChanged(UIState, UIState to) {
    if (to != UIState::Start && _mainGroup)
        tutorial::Fade(world(), *_mainGroup, 0.0f, kFadeSeconds);
}

void UITutorialCharacterMerge::OnDestroy() {
    // The level goes down as a whole: the mover and the board may already be gone.
    if (subscribedMover_ && mover) {
        mover->OnSelect.Remove(this, &UITutorialCharacterMerge::OnSelect);
        mover->OnMergeComplete.Remove(this, &UITutorialCharacterMerge::OnMerge);
    }
    if (subscribedArea_ && area)
        area->OnAdd.Remove(this, &UITutorialCharacterMerge::OnAdd);
    if (subscribedState_ && UIManager::Default())
        UIManager::Default()->OnStateChanged.Remove(this,
                                                    &UITutorialCharacterMerge::OnStateChanged);
    // A lesson that goes before its merge never leaves the next level's start control held.
    if (holdsStart_ && start)
        start->SetLock(false);
    subscribedMover_ = subscribedArea_ = subscribedState_ = holdsStart_ = false;
    KillLoops();
    if (_mainGroup)
        world().tweens().Kill(_mainGroup.Get());
}
