/*
 * Drives the board and its buttons before a battle. While a finger is down and the mover is
 * neither moving nor merging, LateUpdate casts from the pointer: a hit leads to TryFindCharacter,
 * a cast that was skipped or missed leads to TrySelect, which lifts the fighter once the finger
 * has rested, and later hits move it through DirectMove. Other active frames end in Release, which
 * clears the touch state. RefreshLevel takes area and mover from the level, so it has to run
 * whenever the level changes. Buying and starting come in as button callbacks with their own
 * checks.
 */
#include "game/ui/UIStartPanel.h"

#include <algorithm>
#include <cstdint>

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/Ease.h"
#include "engine/tween/TweenManager.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/characters/Character.h"
#include "game/controls/InputController.h"
#include "game/controls/UIButton.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/LevelMaster.h"
#include "game/flow/PartyManager.h"
#include "game/phases/main/UIManager.h"
#include "game/settings/VibrationSetting.h"
#include "game/ui/RecastDistance.h"
#include "game/ui/UIButtonAnimation.h"

RAGMERGE_REGISTER_COMPONENT(UIStartPanel)

namespace {

// A sphere instead of a bare ray lets a touch slightly beside a collider still hit it.
constexpr float kCastRadius = 0.25f;
constexpr float kCastDistance = 1000.0f;
const engine::Color kSearchColor(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);
const engine::Color kPickedColor(0.0f, 1.0f, 0.0f, 1.0f);
constexpr float kHintPulseScale = 1.15f;
constexpr float kHintPulseSeconds = 0.3f;
constexpr float kMarkerPopScale = 1.6f;
constexpr float kMarkerPopSeconds = 0.3f;
constexpr int kPickUpBuzzMilliseconds = 25;

}  // namespace

void UIStartPanel::Fields(engine::FieldVisitor& v) {
    Panel::Fields(v);
    FIELD(v, isActive);
    FIELD(v, startButton);
    FIELD(v, addButton);
    FIELD(v, bossBadge);
    FIELD(v, selectLayer);
    FIELD(v, moveLayer);
}

void UIStartPanel::Awake() {
    if (InputController* input = InputController::Default())
        pointerDown_ = input->PointerDown.Connect(this, &UIStartPanel::PointerDown);
}

void UIStartPanel::Start() {
    Panel::Start();
    // A scene that creates the input controller after this panel still gets its touches.
    if (!pointerDown_.connected())
        if (InputController* input = InputController::Default())
            pointerDown_ = input->PointerDown.Connect(this, &UIStartPanel::PointerDown);
    cam = engine::Camera::main(world());
    // Read before the tap listeners are set, as PulseAddButton resets the button to this size.
    if (addButton)
        addButtonRestScale_ = addButton->transform().localScale();
    if (startButton)
        startButton->ReplaceListener([this] { OnStartButtonClick(); });
    if (addButton)
        addButton->ReplaceListener([this] { OnSpawnButtonClick(); });
    if (LevelManager* levels = LevelManager::Default())
        levelLoaded_ = levels->OnLevelLoaded.Connect(this, &UIStartPanel::OnLevelLoaded);
    // The level placed before this panel's first frame counts as loaded.
    RefreshLevel();
}

void UIStartPanel::OnDestroy() {
    pointerDown_.Disconnect();
    levelLoaded_.Disconnect();
    Panel::OnDestroy();
}

void UIStartPanel::SetLevel(LevelMaster* level) {
    level_ = level;
    RefreshLevel();
}

void UIStartPanel::RefreshLevel() {
    LevelMaster* master = level_.Get();
    area = master ? master->PlayerBattlefield() : nullptr;
    mover = master ? master->BattleMover() : nullptr;
    if (bossBadge)
        bossBadge->SetActive(master != nullptr && master->boss);
}

void UIStartPanel::OnLevelLoaded() {
    RefreshLevel();
    SetAddInteractable(AddButtonCheck());
}

void UIStartPanel::ShowPanel(bool animate) {
    Panel::ShowPanel(animate);
    RefreshLevel();
    if (startButton)
        startButton->SetInteractable(area && area->HasAlive());
    SetAddInteractable(AddButtonCheck());
}

void UIStartPanel::HidePanel() {
    Panel::HidePanel();
}

void UIStartPanel::PointerDown() {
    startClickTime = world().time().time;
}

void UIStartPanel::SetAddInteractable(bool value) {
    if (addButton)
        addButton->SetInteractable(value);
}

int UIStartPanel::MoneyForCharacter() const {
    GameData* data = GameData::Default();
    PartyManager* party = PartyManager::Default();
    if (data == nullptr)
        return 0;
    // The price depends on the purchase count; without a party manager it is the price for a count
    // of 0.
    return data->PriceForPurchase(party ? party->GetCharacterBuyCount() : 0);
}

bool UIStartPanel::AddButtonCheck() const {
    MoneyService* money = MoneyService::Default();
    return area && area->HasEmptyCells() && money && money->GetMoney() >= MoneyForCharacter();
}

void UIStartPanel::LateUpdate() {
    if (!isActive)
        return;
    InputController* input = InputController::Default();
    if (input && input->IsTouch() && mover && !mover->InMove() && !mover->InMerge()) {
        engine::RaycastHit hit;
        // False also means that the pointer has hardly moved since the last cast, which is how a
        // resting finger reaches TrySelect.
        if (!Raycast(hit)) {
            TrySelect();
            return;
        }
        const bool firstCast = !touchCast_;
        touchCast_ = true;
        // The press point is taken at the first cast that hits, and stays fixed for the rest of
        // the touch as the start of MovedTooFar's distance.
        if (firstCast)
            pressPosition_ = input->Position();
        // Until a fighter is found each new hit searches again, so a finger may slide onto one;
        // pressedOnFighter_ stays false then, and no early-drag notice is raised.
        if (!hasCharacter) {
            TryFindCharacter(hit);
            if (firstCast)
                pressedOnFighter_ = hasCharacter;
        }
        if (hasCharacter && !hasSelect && pressedOnFighter_ && !earlyDragTold_ &&
            MovedTooFar(input->Position())) {
            earlyDragTold_ = true;
            OnDragTooEarly.Invoke(pressPosition_);
        }
        if (hasSelect && area) {
            // Reached only on a fresh hit, so the mover gets a new target only when the finger has
            // moved.
            to = area->GetClosestCell(hit.point);
            mover->DirectMove(character.Get(), hit.point, from, to);
        }
        return;
    }
    Release();
}

bool UIStartPanel::Raycast(engine::RaycastHit& hit) {
    InputController* input = InputController::Default();
    const glm::vec2 position = input ? input->Position() : glm::vec2(0.0f);
    if (!FarEnoughToRecast(position, lastPositionInput, glm::vec2(world().screenSize()),
                           GameData::Current().distanceToRecast)) {
        hit = {};
        return false;
    }
    // Before a fighter is found the cast looks for the select layer, afterwards for the move
    // layer, so dragging can follow other colliders than picking.
    const engine::LayerMask mask = hasCharacter ? moveLayer : selectLayer;
    lastPositionInput = position;
    bool found = false;
    if (cam) {
        engine::Ray ray = cam->ScreenPointToRay(position);
        found = engine::Physics::SphereCast(world(), ray.origin, kCastRadius, ray.direction, hit,
                                            kCastDistance, mask);
    }
    // Stamped after a miss as well: each real cast restarts the rest that TrySelect waits for.
    lastTouchTime = world().time().time;
    return found;
}

void UIStartPanel::TryFindCharacter(const engine::RaycastHit& hit) {
    if (!area || !area->ContainsPoint(hit.point))
        return;
    from = area->GetClosestCell(hit.point);
    if (from == nullptr)
        return;
    if (mover)
        mover->MoveSelected(from->position, kSearchColor);
    if (from->hasCharacter && from->character) {
        hasCharacter = true;
        character = from->character.Get();
    } else {
        hasCharacter = false;
        character = nullptr;
    }
}

void UIStartPanel::TrySelect() {
    if (hasSelect || !hasCharacter || !mover || mover->InDirect())
        return;
    const float timeToSelect = GameData::Current().timeToSelect;
    // With timeToSelect at 0.5, a last cast at 10.0 allows the pick-up from 10.5 on; a finger that
    // moves far enough casts again and starts over.
    if (world().time().time - lastTouchTime < timeToSelect)
        return;
    if (!character)
        return;
    hasSelect = true;
    // No buying while a fighter is lifted; Release turns the button back on if AddButtonCheck
    // agrees.
    SetAddInteractable(false);
    character->Select();
    if (area)
        from = area->GetClosestCell(character->transform().position());
    if (from)
        mover->MoveSelected(from->position, kPickedColor);
    PopMarker();
    VibrationSetting::Buzz(kPickUpBuzzMilliseconds);
    mover->Select();
    OnPickUp.Invoke(character.Get());
}

void UIStartPanel::PopMarker() {
    // The marker jumps out and settles, so the moment of the pick-up is seen, not guessed.
    engine::SpriteRenderer* marker = mover ? mover->selectIndicator.Get() : nullptr;
    if (marker == nullptr)
        return;
    engine::Transform& t = marker->transform();
    // Stored once, at the first pop: a later reading could catch the marker in mid-tween and make
    // that size the rest.
    if (markerRestScale_.x <= 0.0f)
        markerRestScale_ = t.localScale();
    world().tweens().Kill(&t, false);
    const glm::vec3 rest = markerRestScale_;
    t.SetLocalScale(rest * kMarkerPopScale);
    // The lambdas test this reference at each step, since the marker may be gone before the tween
    // ends.
    engine::Ref<engine::SpriteRenderer> ref(marker);
    world()
        .tweens()
        .To([ref, rest] { return ref ? ref->transform().localScale() : rest; },
            [ref](glm::vec3 v) {
                if (ref)
                    ref->transform().SetLocalScale(v);
            },
            rest, kMarkerPopSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(&t);
}

// Runs on each active frame without a usable touch, not just when the finger lifts, so whatever is
// added here has to bear repeating. That also keeps the add button in step with money and free
// cells.
void UIStartPanel::Release() {
    if (hasSelect && character && character->gameObject().activeInHierarchy())
        character->Unselect();
    if (mover) {
        mover->StopSelected();
        if (mover->InDirect())
            mover->DirectStop();
    }
    SetAddInteractable(AddButtonCheck());
    hasCharacter = false;
    hasSelect = false;
    // A point far off the screen makes the next touch count as moved, so its first frame casts.
    lastPositionInput = {-1000.0f, 0.0f};
    touchCast_ = pressedOnFighter_ = earlyDragTold_ = false;
}

bool UIStartPanel::MovedTooFar(glm::vec2 position) const {
    // A finger resting on a phone still trembles a little; a fifteenth of the shorter side is
    // a deliberate move.
    const glm::vec2 screen = glm::vec2(world().screenSize());
    // On a 1080 by 1920 screen the limit is 72 pixels: a move of (50, 50) gives 5000 against 5184
    // and still counts as rest, (60, 40) gives 5200 and is too far.
    const float limit = std::min(screen.x, screen.y) / 15.0f;
    const glm::vec2 d = position - pressPosition_;
    return glm::dot(d, d) > limit * limit;
}

void UIStartPanel::OnSpawnButtonClick() {
    MoneyService* money = MoneyService::Default();
    GameData* data = GameData::Default();
    // Worked out once, before the purchase count goes up, so the sum checked is the sum spent.
    const int price = MoneyForCharacter();
    if (money == nullptr || data == nullptr || money->GetMoney() < price)
        return;
    if (mover && mover->IsWork())
        return;
    if (area)
        area->SpawnCharacter(data->startCharacter.Get());
    money->SpendMoney(price);
    if (PartyManager* party = PartyManager::Default()) {
        party->AddCharacterBuyCount();
        party->Save();
    }
    if (addButton)
        addButton->Click();
    // Has to follow both the payment and the raised count, so that the check sees the new balance
    // and the next price.
    SetAddInteractable(AddButtonCheck());
    if (startButton)
        startButton->SetInteractable(true);
}

void UIStartPanel::OnStartButtonClick() {
    const float window = GameData::Current().timeWhenEndTouchToClick;
    // With a window of 0.3, a press at 10.0 may be released until just before 10.3; a longer hold
    // is no tap.
    if (world().time().time >= startClickTime + window)
        return;
    if (!startButton || !startButton->Interactable()) {
        // A tap with nobody on the board would start nothing: point at what fixes that.
        if (area && !area->HasAlive() && !hasCharacter)
            PulseAddButton();
        return;
    }
    // A touch that found a fighter belongs to the board and does not start the battle.
    if (hasCharacter)
        return;
    if (mover && (mover->InMove() || mover->InMerge()))
        return;
    // The start control hears every release on the screen, in every phase: only a tap in the
    // Start phase may begin the battle, or each tap during a battle would start it again.
    const auto* ui = Manager();
    if (ui && ui->CurentState() != Orlath::UI::Main::UIState::Start)
        return;
    if (LevelMaster* master = level_.Get())
        master->InitBattle();
    SetAddInteractable(false);
    startButton->Click();
}

void UIStartPanel::PulseAddButton() {
    if (!addButton)
        return;
    const auto* ui = Manager();
    if (ui && ui->CurentState() != Orlath::UI::Main::UIState::Start)
        return;
    ++addButtonPulses_;
    // Through the button's own animation, which returns to its idle pulse afterwards.
    if (auto* animation = addButton->GetComponent<UIButtonAnimation>()) {
        animation->PlayAttention();
        return;
    }
    engine::Transform& button = addButton->transform();
    world().tweens().Kill(&button, false);
    // Each pulse starts from the button's resting size, so quick taps never make it grow.
    button.SetLocalScale(addButtonRestScale_);
    engine::Ref<UIButton> target(addButton.Get());
    const glm::vec3 rest = addButtonRestScale_;
    // Two yoyo loops of 0.15 seconds take the button to 1.15 times its rest size and back, 0.3
    // seconds in all.
    world()
        .tweens()
        .To([target, rest] { return target ? target->transform().localScale() : rest; },
            [target](glm::vec3 s) {
                if (target)
                    target->transform().SetLocalScale(s);
            },
            rest * kHintPulseScale, kHintPulseSeconds / 2.0f)
        .SetEase(engine::Ease::OutQuad)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetTarget(&button);
}

void UIStartPanel::OnMerge() {
    SetAddInteractable(AddButtonCheck());
}

void UIStartPanel::SpawnAll() {
    GameData* data = GameData::Default();
    if (!area || data == nullptr)
        return;
    // Fills the board until SpawnCharacter returns nothing; no money is spent here and the
    // purchase count is not raised, so the next price stays as it was.
    while (area->SpawnCharacter(data->startCharacter.Get())) {
    }
    SetAddInteractable(false);
    if (startButton)
        startButton->SetInteractable(true);
}
