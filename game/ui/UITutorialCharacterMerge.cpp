/*
 * Runs the merge lesson as a small state machine driven by events and one poll per frame. The
 * first LateUpdate calls UpdateTutorial, which either switches the object off or trims the board,
 * connects the handlers, locks the start control and enters BuyStage. From there OnAdd moves on to
 * MergeStage, OnSelect hides the overlay, and ShowAgainWhenSettled picks a stage again after a
 * drop that merged nothing. OnMerge sets merged_, which stops further stage changes, and releases
 * the lock. Both stages share _anim, so each kills the old loop before building its own.
 */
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
#include "game/combat/Health.h"
#include "game/controls/InputController.h"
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

// Board slots may be null, so an empty slot, a fighter without Health and a dead one all count as
// not living.
bool Living(const Character* c) {
    return c != nullptr && c->Health() != nullptr && c->Health()->IsAlive();
}

using Orlath::UI::Main::UIState;

constexpr float kFadeSeconds = 0.25f;
constexpr float kHoleAlpha = 0.9375f;
constexpr float kRestMarginSeconds = 0.1f;

// Looks at slot 0 alone, because that is the fighter UpdateTutorial keeps when it trims the board.
// Kinds are compared by specifier, and missing game data or an empty first slot gives false.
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
    // Tested here because the shared check is handed just the hand, the group and the title.
    if (!hole)
        return "hole: the merge lesson needs its darkening image";
    return tutorial::MissingOverlayPart(hand.Get(), _mainGroup.Get(), _title.Get());
}

// Keeps the overlay invisible until the first LateUpdate has decided whether the lesson applies.
void UITutorialCharacterMerge::Start() {
    if (_mainGroup)
        _mainGroup->alpha = 0.0f;
}

void UITutorialCharacterMerge::LateUpdate() {
    if (!updated) {
        UpdateTutorial();
        // Set whatever the outcome, so a lesson that switched itself off does not set up again if
        // the object is reactivated.
        updated = true;
        return;
    }
    if (hiddenForPickUp_)
        ShowAgainWhenSettled();
}

bool UITutorialCharacterMerge::MoneyCheck() const {
    return tutorial::MoneyCheck();
}

void UITutorialCharacterMerge::UpdateTutorial() {
    area = CurrentPlayerArea();
    // The lesson applies only with a living fighter on the board, a start fighter in slot 0 and an
    // early level; otherwise it leaves without touching the board.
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
    // Looked up ahead of the trimming below, since a missing mover must also end the lesson while
    // the board is still whole.
    mover = CurrentLevelMover();
    if (panel == nullptr || !mover) {
        engine::LogError(panel == nullptr ? error
                                          : "tutorial '" + gameObject().name() +
                                                "': no BattleMover in the current level");
        gameObject().SetActive(false);
        return;
    }
    bool removed = false;
    // Trims from the back so slot 0 survives: with three fighters, slot 2 goes first, then slot 1.
    // Null slots have nothing to take off and are popped directly. The loop ends only because
    // TakeOff shortens the list.
    while (area->CharactersCount() > 1) {
        Character* fighter = area->GetCharacter(area->CharactersCount() - 1);
        if (fighter == nullptr) {
            area->characters.pop_back();
            continue;
        }
        tutorial::TakeOff(*area, *fighter);
        removed = true;
    }
    // Popping null slots alone does not count as a change worth saving.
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
    // Connected after the trimming, so set-up itself cannot trigger the handlers.
    events_ += mover->OnSelect.Connect(this, &UITutorialCharacterMerge::OnSelect);
    events_ += mover->OnMergeComplete.Connect(this, &UITutorialCharacterMerge::OnMerge);
    added_ = area->OnAdd.Connect(this, &UITutorialCharacterMerge::OnAdd);
    if (UIManager* ui = UIManager::Default())
        events_ += ui->OnStateChanged.Connect(this, &UITutorialCharacterMerge::OnStateChanged);

    start->SetInteractable(false);
    start->SetLock(true);
    // Remembers that the lock is ours, so OnDestroy releases it only if no merge has done so
    // already.
    holdsStart_ = true;
    if (hole)
        hole->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    // Read before any fade touches the image; ShowAgainWhenSettled returns to this value when the
    // lesson goes back to BUY.
    if (background)
        backgroundAlpha_ = background->color.a;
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
    // The loop never ends by itself, so the previous one must go before a new one starts moving
    // the same hand.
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
    Character* from = nullptr;
    Character* to = nullptr;
    // Two living fighters are not always twins. With two different kinds the lesson keeps asking
    // for a purchase.
    if (!FindTwins(from, to)) {
        BuyStage();
        return;
    }
    // Published for HandFrom and HandTo; OnSelect and OnMerge clear them again.
    handFrom_ = from;
    handTo_ = to;
    if (_title) {
        _title->SetEnabled(true);
        _title->SetText("MERGE");
    }
    _anim.Kill();
    _anim = world().tweens().CreateSequence();
    // The midpoint of both screen positions: twins at (200, 600) and (400, 600) put the image at
    // (300, 600).
    if (hole) {
        // The light falls on the twins wherever the window's shape puts them.
        engine::RectTransform::Of(hole->gameObject())
            .SetScreenPosition(
                (tutorial::WorldToScreen(from->Center()) + tutorial::WorldToScreen(to->Center())) *
                0.5f);
        tutorial::Fade(world(), *hole, kHoleAlpha, kFadeSeconds);
    }
    if (hand)
        _anim.Append(BuildHandAnim(from->Center(), to->Center()));
    _anim.SetLoops(engine::kInfiniteLoops, engine::LoopType::Restart);
    if (_title)
        tutorial::PulseTitle(world(), *_title);
}

// Finds the pair that is complete earliest in slot order. For kinds A, B, B, A it returns slots 2
// and 1, and never reaches the pair 3 and 0. On false the arguments stay untouched, so callers
// start them as null.
bool UITutorialCharacterMerge::FindTwins(Character*& from, Character*& to) const {
    if (!area)
        return false;
    const int count = area->CharactersCount();
    for (int j = 1; j < count; ++j) {
        Character* later = area->GetCharacter(j);
        if (!Living(later))
            continue;
        for (int i = 0; i < j; ++i) {
            Character* earlier = area->GetCharacter(i);
            if (Living(earlier) && earlier->specifier == later->specifier) {
                from = later;
                to = earlier;
                return true;
            }
        }
    }
    return false;
}

engine::Sequence UITutorialCharacterMerge::BuildHandUIClickAnim(glm::vec2 from, glm::vec2 to) {
    return tutorial::BuildTap(world(), {hand.Get(), _handScale, duration, ease}, from, to);
}

engine::Sequence UITutorialCharacterMerge::BuildHandAnim(glm::vec3 from, glm::vec3 to) {
    // Converted once: the start camera holds still while the lesson shows.
    const GameData* data = GameData::Default();
    // A little past the wait, so the lift shows after the rest has visibly run out.
    const float rest = (data ? data->timeToSelect : 0.25f) + kRestMarginSeconds;
    return tutorial::BuildDrag(world(), {hand.Get(), _handScale, duration, ease, rest},
                               tutorial::WorldToScreen(from), tutorial::WorldToScreen(to));
}

void UITutorialCharacterMerge::OnAdd(Character*) {
    // While a fighter is picked up the lesson waits for the drop; after the merge it is done.
    if (!area || merged_ || hiddenForPickUp_ || area->GetAliveCount() < 2)
        return;
    if (background)
        tutorial::Fade(world(), *background, 0.0f, kFadeSeconds);
    MergeStage();
}

// Stops every tween the stages start, by target. The main group is left out on purpose: OnSelect
// has just begun fading it, and killing that fade would leave the overlay half visible.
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
    handFrom_ = handTo_ = nullptr;
    // After a merge the flag stays false, so a later pick-up hides the overlay without LateUpdate
    // bringing it back.
    hiddenForPickUp_ = !merged_;
}

void UITutorialCharacterMerge::ShowAgainWhenSettled() {
    const InputController* input = InputController::Default();
    const UIManager* ui = UIManager::Default();
    // Returning with the flag still set makes LateUpdate ask again next frame. A missing input
    // controller or mover does not hold the lesson back.
    if ((input && input->IsTouch()) || (mover && (mover->IsWork() || mover->InMerge())))
        return;
    // Cleared before the next test, so if the start state has been left by now the overlay stays
    // hidden and polling stops.
    hiddenForPickUp_ = false;
    if (merged_ || (ui && ui->CurentState() != UIState::Start))
        return;
    if (_mainGroup)
        tutorial::Fade(world(), *_mainGroup, 1.0f, kFadeSeconds);
    Character* from = nullptr;
    Character* to = nullptr;
    // The pair found here only decides which backdrop to show; MergeStage searches again for the
    // pair it animates.
    if (FindTwins(from, to)) {
        if (background)
            tutorial::Fade(world(), *background, 0.0f, kFadeSeconds);
        MergeStage();
        return;
    }
    if (hole)
        tutorial::Fade(world(), *hole, 0.0f, kFadeSeconds);
    if (background)
        tutorial::Fade(world(), *background, backgroundAlpha_, kFadeSeconds);
    BuyStage();
}

void UITutorialCharacterMerge::OnMerge(Character*, BattlefieldCell*) {
    // Set before the early return, so the lesson counts as done even when the start control is
    // gone.
    merged_ = true;
    hiddenForPickUp_ = false;
    handFrom_ = handTo_ = nullptr;
    if (!start)
        return;
    // Given up before unlocking, so OnDestroy cannot later undo a lock that someone else has
    // taken.
    holdsStart_ = false;
    start->SetLock(false);
    start->SetInteractable(true);
}

// Only hides: coming back to the start state does not show the overlay from here.
void UITutorialCharacterMerge::OnStateChanged(UIState, UIState to) {
    if (to != UIState::Start && _mainGroup)
        tutorial::Fade(world(), *_mainGroup, 0.0f, kFadeSeconds);
}

void UITutorialCharacterMerge::OnDestroy() {
    // Handlers go first, so nothing below can start a new stage while the lesson is being torn
    // down.
    events_.DisconnectAll();
    added_.Disconnect();
    // A lesson that goes before its merge never leaves the next level's start control held.
    if (holdsStart_ && start)
        start->SetLock(false);
    holdsStart_ = false;
    // The loops run in the world's tween manager and repeat forever, so they have to be stopped
    // here.
    KillLoops();
    if (_mainGroup)
        world().tweens().Kill(_mainGroup.Get());
}
