/*
 * Plays the game by feeding pointer steps to the input driver. BeforeFrame runs once a frame: it
 * notes state changes and balance rises, then carries out queued steps until it meets a wait. Only
 * when the queue is empty and the UI state has held for a while does Plan choose one new gesture.
 * The planners read the world as it stands and queue their steps through Tap or Drag, so the
 * pointer first moves on a later call. Timing uses unscaled time, and the random offsets come from
 * the player's own generator.
 */
#include "game/tools/Autoplayer.h"

#include <cstdint>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/UIEventSystem.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/battlefield/RecipeListAsset.h"
#include "game/characters/Character.h"
#include "game/controls/InputController.h"
#include "game/controls/UIButton.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/LevelMaster.h"
#include "game/phases/main/UIButtonSwitchPanel.h"
#include "game/phases/main/UIButtonSwitchPanelScreenTap.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/CurrentBattle.h"
#include "game/ui/UIStartPanel.h"
#include "game/ui/UITutorialCharacterBuy.h"
#include "game/ui/UITutorialCharacterMerge.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

// How long the screen is watched after a phase change before acting (the camera and the
// panels settle).
constexpr float kSettleSeconds = 1.2f;
constexpr float kTapHeldMin = 0.08f;
constexpr float kTapHeldMax = 0.18f;
// A drag's rest beyond the pick-up time, and how many frames its stroke takes.
constexpr float kRestMarginMin = 0.1f;
constexpr float kRestMarginMax = 0.25f;
constexpr int kDragFramesMin = 8;
constexpr int kDragFramesMax = 16;
// Unsteadiness of the hand, in pixels: well below the UI's drag threshold.
constexpr float kTapJitterPixels = 3.0f;
constexpr float kDriftPixels = 1.5f;
constexpr std::uint32_t kHandSeedSalt = 0x9E3779B9u;

// The alpha limit keeps a panel that is still fading in, or already fading out, from being
// pressed. The object's own flag is not enough, because a parent may be inactive or transparent.
bool Visible(engine::GameObject& object) {
    return object.activeInHierarchy() && engine::CanvasGroup::EffectiveAlpha(object) > 0.9f;
}

}  // namespace

// The salt is not zero, so the XOR always gives the hand a different seed from the run's own.
Autoplayer::Autoplayer(engine::World& world)
    : world_(world), hand_(world.settings().seed ^ kHandSeedSalt) {}

// The offset is at most the given number of pixels. Each call draws from hand_, so adding,
// removing or reordering calls changes every later gesture of a run with the same seed.
glm::vec2 Autoplayer::Jitter(glm::vec2 position, float pixels) {
    return position + hand_.insideUnitCircle() * pixels;
}

// Unscaled, so holds and rests keep their length when the game slows its time down.
float Autoplayer::Now() const {
    return world_.time().unscaledTime;
}

void Autoplayer::BeforeFrame() {
    UIManager* ui = UIManager::Default();
    // A missing manager reads as -1, which is also the starting value of lastState_, so its
    // absence at the start is no state change.
    const int state = ui ? static_cast<int>(ui->CurentState()) : -1;
    WatchBalance();
    if (state != lastState_) {
        // Counted on entering the state, so a win screen that stays up for many frames adds one.
        if (state == static_cast<int>(UIState::Win))
            ++levelsCompleted_;
        lastState_ = state;
        stateSince_ = Now();
    }
    // Waiting holds back the queue only. The balance and the state above are still watched on
    // every frame, so a change during a gesture is not missed.
    if (Now() < waitUntil_)
        return;
    auto& input = world_.GetSystem<engine::InputDriver>();
    while (!steps_.empty()) {
        Step step = steps_.front();
        // Taken off before it is carried out, so the return in the Wait case leaves the queue at
        // the step that follows.
        steps_.pop_front();
        switch (step.kind) {
            case Step::Kind::Press:
                input.Press(step.position);
                break;
            case Step::Kind::Move:
                input.Move(step.position);
                break;
            case Step::Kind::Release:
                input.Release(step.position);
                break;
            case Step::Kind::Wait:
                // A wait ends this call even when it lasts zero seconds, which is how a drag
                // spreads its moves over frames. The steps after it run on a later call.
                waitUntil_ = Now() + step.seconds;
                return;
        }
    }
    // Reached only with an empty queue. A state change therefore never cuts a gesture short: the
    // release that belongs to a press is still sent.
    if (Now() - stateSince_ < kSettleSeconds)
        return;
    Plan();
}

// Adds up rises only. A balance going 100, 80, 130 adds 50: the fall just moves lastBalance_.
// Several changes between two calls are seen as their net.
void Autoplayer::WatchBalance() {
    MoneyService* money = MoneyService::Default();
    if (money == nullptr)
        return;
    const int balance = money->GetMoney();
    // The first reading finds lastBalance_ at -1, so the money the run starts with is not counted
    // as earned.
    if (lastBalance_ >= 0 && balance > lastBalance_)
        moneyEarned_ += balance - lastBalance_;
    lastBalance_ = balance;
}

void Autoplayer::Plan() {
    UIManager* ui = UIManager::Default();
    if (ui == nullptr)
        return;
    switch (ui->CurentState()) {
        case UIState::Start:
            // The order is the strategy. The first planner that queues something ends the turn, so
            // a battle starts only when there is no lesson to follow, nothing to buy and no pair
            // to merge.
            if (PlanTutorial() || PlanPurchase() || PlanMerge() || PlanStart())
                return;
            break;
        case UIState::Win:
        case UIState::Fail:
            PlanResult();
            break;
        default:
            break;
    }
}

// Queues a press, a hold, a release and a pause. The pause gives the UI time to react before Plan
// looks at the screen again.
void Autoplayer::Tap(glm::vec2 position, float settleSeconds) {
    const glm::vec2 down = Jitter(position, kTapJitterPixels);
    steps_.push_back({Step::Kind::Press, down, 0.0f});
    steps_.push_back({Step::Kind::Wait, {}, hand_.Range(kTapHeldMin, kTapHeldMax)});
    // Offset from the pressed point and not from the target, so the pointer travels at most 1.5
    // pixels during the hold and the tap is not taken for a drag.
    steps_.push_back({Step::Kind::Release, Jitter(down, kDriftPixels), 0.0f});
    steps_.push_back({Step::Kind::Wait, {}, settleSeconds});
}

// The rest must outlast the game's pick-up time, or the pointer leaves before the fighter is held.
// Callers pass timeToSelect plus a random margin.
void Autoplayer::Drag(glm::vec2 from, glm::vec2 to, float restSeconds) {
    const glm::vec2 down = Jitter(from, kTapJitterPixels);
    const glm::vec2 end = Jitter(to, kTapJitterPixels);
    steps_.push_back({Step::Kind::Press, down, 0.0f});
    steps_.push_back({Step::Kind::Wait, {}, restSeconds});
    const int frames = hand_.Range(kDragFramesMin, kDragFramesMax + 1);
    for (int s = 1; s <= frames; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(frames);
        // Eased in and out like a real stroke, wobbling on the way but landing on the end.
        const float eased = t * t * (3.0f - 2.0f * t);
        // With 10 frames, step 1 has t = 0.1 and covers 0.028 of the way, step 5 covers half, and
        // step 10 lands on the end.
        const glm::vec2 point = down + (end - down) * eased;
        steps_.push_back({Step::Kind::Move, s < frames ? Jitter(point, kDriftPixels) : end, 0.0f});
        // Puts each move in a frame of its own. Without it the whole stroke would be sent in one
        // call.
        steps_.push_back({Step::Kind::Wait, {}, 0.0f});
    }
    steps_.push_back({Step::Kind::Wait, {}, 0.8f});
    // The same point as the last move, so letting go does not shift the drop.
    steps_.push_back({Step::Kind::Release, end, 0.0f});
    steps_.push_back({Step::Kind::Wait, {}, 0.6f});
}

// A lesson on the screen is done the way its hand shows: the add button tapped under "BUY",
// the new fighter dragged onto the old one under "MERGE". Nothing else is touched meanwhile.
bool Autoplayer::PlanTutorial() {
    // Gives the title's text while its lesson is on the screen, otherwise null. The pointer leads
    // into the label itself, so it is used at once and not kept.
    auto shown = [](const engine::Ref<engine::CanvasGroup>& overlay,
                    const engine::Ref<engine::RichTextLabel>& title) -> const std::string* {
        if (!overlay || !title || !title->enabled() || !Visible(overlay->gameObject()))
            return nullptr;
        return &title->text;
    };
    const std::string* word = nullptr;
    if (auto* buy = world_.FindObjectOfType<UITutorialCharacterBuy>())
        word = shown(buy->_mainGroup, buy->_title);
    if (word == nullptr)
        if (auto* merge = world_.FindObjectOfType<UITutorialCharacterMerge>())
            word = shown(merge->_mainGroup, merge->_title);
    if (word == nullptr)
        return false;
    // The lesson is told by its exact title, so a changed or translated text would no longer match
    // here.
    if (*word == "BUY")
        return PlanPurchase();
    if (*word != "MERGE")
        return false;
    BattlefieldArea* area = CurrentPlayerArea();
    GameData* data = GameData::Default();
    engine::Camera* camera = engine::Camera::main(world_);
    // The lesson's drag needs two fighters: index 1 is dragged onto index 0.
    Character* bought = area ? area->GetCharacter(1) : nullptr;
    Character* first = area ? area->GetCharacter(0) : nullptr;
    if (bought == nullptr || first == nullptr || data == nullptr || camera == nullptr)
        return false;
    // The drag runs between the cells' positions, not the fighters' own, which may be off the cell
    // while they move.
    BattlefieldCell* from = area->GetClosestCell(bought->transform().position());
    BattlefieldCell* to = area->GetClosestCell(first->transform().position());
    if (from == nullptr || to == nullptr)
        return false;
    Drag(glm::vec2(camera->WorldToScreenPoint(from->position)),
         glm::vec2(camera->WorldToScreenPoint(to->position)),
         data->timeToSelect + hand_.Range(kRestMarginMin, kRestMarginMax));
    ++merges_;
    return true;
}

// Taps the add button. Money is not checked here: a button that cannot be pressed ends the buying
// and lets the next planner have its turn.
bool Autoplayer::PlanPurchase() {
    auto* panel = world_.FindObjectOfType<UIStartPanel>();
    UIButton* add = panel ? panel->AddButton() : nullptr;
    if (add == nullptr || !Visible(add->gameObject()) || !add->Interactable())
        return false;
    Tap(engine::RectTransform::ScreenRectOf(add->gameObject()).center(), 0.3f);
    // Counts the tap when it is queued, not a purchase seen to succeed. The counters for merges,
    // battles and results work the same way.
    ++purchases_;
    return true;
}

// Finds the first pair of equal fighters in cell order. With A, B, A in cells 0 to 2 and a recipe
// for A, cell 0 is dragged onto cell 2.
bool Autoplayer::PlanMerge() {
    BattlefieldArea* area = CurrentPlayerArea();
    GameData* data = GameData::Default();
    engine::Camera* camera = engine::Camera::main(world_);
    if (area == nullptr || data == nullptr || !data->mergeRecipeList || camera == nullptr)
        return false;
    for (int i = 0; i < area->CellCount(); ++i) {
        BattlefieldCell* a = area->GetCell(i);
        if (a == nullptr || !a->hasCharacter || !a->character)
            continue;
        // Two equal fighters without a recipe make nothing, so dragging them would repeat without
        // end and the battle would never start.
        if (!data->mergeRecipeList->ContainRecept(*a->character))
            continue;
        for (int j = i + 1; j < area->CellCount(); ++j) {
            BattlefieldCell* b = area->GetCell(j);
            if (b == nullptr || !b->hasCharacter || !b->character)
                continue;
            if (b->character->specifier != a->character->specifier)
                continue;
            const glm::vec2 from(camera->WorldToScreenPoint(a->position));
            const glm::vec2 to(camera->WorldToScreenPoint(b->position));
            Drag(from, to, data->timeToSelect + hand_.Range(kRestMarginMin, kRestMarginMax));
            ++merges_;
            return true;
        }
    }
    return false;
}

bool Autoplayer::PlanStart() {
    BattlefieldArea* area = CurrentPlayerArea();
    if (area == nullptr || !area->HasAlive())
        return false;
    // A spot of the bare input surface: no button over it and away from the board.
    const glm::vec2 screen(world_.screenSize());
    auto& events = world_.GetSystem<engine::UIEventSystem>();
    for (float y : {0.92f, 0.85f, 0.78f, 0.70f}) {
        for (float x : {0.5f, 0.25f, 0.75f}) {
            // On a 540 by 960 screen the first point tried is (270, 883.2). Each row is tried in
            // the middle before its sides.
            const glm::vec2 point(screen.x * x, screen.y * y);
            engine::Graphic* top = events.Raycast(point);
            // The topmost graphic must itself carry the InputController. Any other graphic there
            // would take the tap instead.
            if (top == nullptr || top->GetComponent<InputController>() == nullptr)
                continue;
            Tap(point, 1.0f);
            ++battlesStarted_;
            return true;
        }
    }
    return false;
}

// Presses the first ordinary button that is visible and can be pressed. The list is gathered anew
// each time, so no button pointer outlives the call.
bool Autoplayer::PlanResult() {
    std::vector<Orlath::UI::Elements::UIButtonSwitchPanel*> buttons;
    for (engine::GameObject* root : world_.RootObjects()) root->GetComponentsInChildren(buttons);
    for (auto* button : buttons) {
        // The screen-tap kind derives from the ordinary one and is gathered with it, so it has to
        // be sorted out here.
        if (dynamic_cast<Orlath::UI::Elements::UIButtonSwitchPanelScreenTap*>(button))
            continue;
        if (!Visible(button->gameObject()) || !button->Interactable())
            continue;
        Tap(engine::RectTransform::ScreenRectOf(button->gameObject()).center(), 1.0f);
        ++resultsPressed_;
        return true;
    }
    return false;
}
