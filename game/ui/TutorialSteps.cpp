/*
 * Supplies the steps the start-screen lessons share: the checks before a lesson, the money and
 * board changes, and the tweens of the hand and title. The managers are looked up on each call,
 * and where one is missing the functions fall back to false, 0, an error text or no action.
 * BuildTap and BuildDrag return a sequence for the caller to run, while Fade and PulseTitle leave
 * their tweens with the world's tween manager. Animated objects are held through Refs, so a setter
 * that runs after its object is gone does nothing.
 */
#include "game/ui/TutorialSteps.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/core/PoolManager.h"
#include "game/flow/PartyManager.h"
#include "game/phases/camera/CameraBrain.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/UIAddCharacterButton.h"
#include "game/ui/UIStartPanel.h"

namespace tutorial {

namespace {

constexpr float kTapStartCanvasUnits = 200.0f;
constexpr float kPopSeconds = 0.75f;
constexpr float kPauseSeconds = 0.2f;
constexpr float kHandFadeSeconds = 0.2f;
constexpr float kTitlePulseScale = 0.9f;
constexpr float kTitlePulseSeconds = 1.0f;
constexpr float kPressScale = 0.8f;
constexpr float kLiftScale = 1.1f;
constexpr float kPressSeconds = 0.12f;

// The hand's setters reach it through a Ref: the sequence may outlive the overlay by a frame.
struct HandRef {
    engine::Ref<engine::CanvasGroup> group;

    void SetAlpha(float a) const {
        if (group)
            group->alpha = a;
    }
    void SetScale(float s) const {
        if (group)
            group->transform().SetLocalScale(glm::vec3(s));
    }
    void MoveTo(glm::vec2 screen) const {
        if (group)
            engine::RectTransform::Of(group->gameObject()).SetScreenPosition(screen);
    }
    glm::vec2 ScreenPosition() const {
        return group ? engine::RectTransform::Of(group->gameObject()).ScreenPosition()
                     : glm::vec2(0.0f);
    }
};

// The appear or tap pop: a value 0 to 1, out-elastic, turned into the hand's size.
engine::Tween Pop(engine::World& world, const HandRef& hand, float size) {
    // The size runs from half to full, so the hand jumps from 0 to half size on the first step.
    // The elastic ease overshoots: at v = 1.2 the hand is 1.1 times `size` before it settles.
    return world.tweens()
        .To([] { return 0.0f; }, [hand, size](float v) { hand.SetScale(size * (0.5f + 0.5f * v)); },
            1.0f, kPopSeconds)
        .SetEase(engine::Ease::OutElastic);
}

engine::Tween Travel(engine::World& world, const Hand& hand, const HandRef& ref, glm::vec2 to) {
    // The move takes a quarter of the hand's duration, 0.25 s with the default of 1. Its start is
    // read from the hand itself, so it follows on from wherever MoveTo last put it.
    return world.tweens()
        .To([ref] { return ref.ScreenPosition(); }, [ref](glm::vec2 p) { ref.MoveTo(p); }, to,
            hand.duration * 0.25f)
        .SetEase(hand.ease);
}

engine::Tween Resize(engine::World& world, const HandRef& hand, float size, float seconds) {
    // The hand is scaled evenly by SetScale, so x alone stands for its size.
    return world.tweens()
        .To([hand] { return hand.group ? hand.group->transform().localScale().x : 1.0f; },
            [hand](float s) { hand.SetScale(s); }, size, seconds)
        .SetEase(engine::Ease::OutQuad);
}

engine::Tween FadeOut(engine::World& world, const HandRef& hand) {
    return world.tweens().To([hand] { return hand.group ? hand.group->alpha : 0.0f; },
                             [hand](float a) { hand.SetAlpha(a); }, 0.0f, kHandFadeSeconds);
}

// Steps 1 to 5 of both hands: placed at `from`, shown, popped in, moved to `to`, then a pause.
void AppearAndTravel(engine::World& world, engine::Sequence& seq, const Hand& hand,
                     const HandRef& ref, glm::vec2 from, glm::vec2 to) {
    // These callbacks take no time in the sequence. The hand is placed before it is made visible,
    // because a repeated pass begins with it faded out at the end point of the pass before.
    seq.AppendCallback([ref, from] { ref.MoveTo(from); });
    seq.AppendCallback([ref] { ref.SetAlpha(1.0f); });
    seq.AppendCallback([ref] { ref.SetScale(0.0f); });
    seq.Append(Pop(world, ref, hand.scale));
    seq.Append(Travel(world, hand, ref, to));
    seq.AppendInterval(kPauseSeconds);
}

}  // namespace

// Both limits must hold, and without a LevelManager no lesson runs.
bool EarlyLevel() {
    LevelManager* levels = LevelManager::Default();
    return levels != nullptr && levels->CurrentLevelCount() <= 2 && levels->LocalCounter() <= 1;
}

UIStartPanel* FindStartPanel(const engine::GameObject& tutorial, std::string& error) {
    auto* ui = Orlath::UI::Main::UIManager::Default();
    UIStartPanel* panel =
        ui ? dynamic_cast<UIStartPanel*>(ui->PanelOf(Orlath::UI::Main::UIState::Start)) : nullptr;
    // When the manager's Start entry is not a UIStartPanel, one found below the manager's own
    // object is taken instead.
    if (panel == nullptr && ui != nullptr)
        panel = ui->gameObject().GetComponentInChildren<UIStartPanel>();
    // The error is written only on the failing paths, so a caller goes by the null result and then
    // reads the text.
    const std::string who = "tutorial '" + tutorial.name() + "': ";
    if (panel == nullptr) {
        error = who + "no UIStartPanel is the Start panel of the UIManager";
        return nullptr;
    }
    if (panel->StartButton() == nullptr) {
        error = who + "the start panel '" + panel->gameObject().name() + "' has no startButton";
        return nullptr;
    }
    // The cast gives null for an absent button as well as for one of another type, so both end in
    // this error.
    if (dynamic_cast<UIAddCharacterButton*>(panel->AddButton()) == nullptr) {
        error = who + "the addButton of the start panel '" + panel->gameObject().name() +
                "' is not a UIAddCharacterButton";
        return nullptr;
    }
    return panel;
}

// This is the same sum as UIAddCharacterButton::Money, and the two must stay alike or the label
// would show a price the lesson does not check. No PartyManager counts as no purchases yet; no
// GameData makes the price 0.
int Price() {
    GameData* data = GameData::Default();
    PartyManager* party = PartyManager::Default();
    return data ? data->PriceForPurchase(party ? party->GetCharacterBuyCount() : 0) : 0;
}

bool MoneyCheck() {
    MoneyService* money = MoneyService::Default();
    return money != nullptr && money->GetMoney() >= Price();
}

// The whole price is added, not the shortfall: a balance of 20 against a price of 50 becomes 70.
void MakeAffordable() {
    if (MoneyCheck())
        return;
    if (MoneyService* money = MoneyService::Default())
        money->AddMoney(Price());
}

void TakeOff(BattlefieldArea& area, Character& character) {
    // The cell is found from where the fighter stands, so this comes before the fighter is handed
    // to the pool and its position can no longer be relied on.
    if (BattlefieldCell* cell = area.GetClosestCell(character.transform().position()))
        cell->Clear();
    area.RemoveCharacter(&character);
    if (PoolManager* pool = PoolManager::Default())
        pool->Push(&character, true);
    if (PartyManager* party = PartyManager::Default())
        party->RemoveCharacterBuyCount();
}

// The checks stop at the first missing part, so an overlay lacking several reports them one at a
// time.
std::string MissingOverlayPart(const engine::CanvasGroup* hand,
                               const engine::CanvasGroup* mainGroup,
                               const engine::RichTextLabel* title) {
    if (hand == nullptr)
        return "hand: the tutorial needs the hand's CanvasGroup";
    if (mainGroup == nullptr)
        return "_mainGroup: the tutorial needs the overlay's CanvasGroup";
    if (title == nullptr)
        return "_title: the tutorial needs its title label";
    return {};
}

void SaveBoard() {
    if (PartyManager* party = PartyManager::Default())
        party->Save();
}

// The fade starts from the alpha the group has, not from a fixed value. Its target is the group,
// so killing tweens by that pointer ends it.
void Fade(engine::World& world, engine::CanvasGroup& group, float alpha, float seconds) {
    engine::Ref<engine::CanvasGroup> ref(&group);
    world.tweens()
        .To([ref] { return ref ? ref->alpha : 0.0f; },
            [ref](float a) {
                if (ref)
                    ref->alpha = a;
            },
            alpha, seconds)
        .SetTarget(&group);
}

void Fade(engine::World& world, engine::Image& image, float alpha, float seconds) {
    engine::Ref<engine::Image> ref(&image);
    world.tweens()
        .To([ref] { return ref ? ref->color.a : 0.0f; },
            [ref](float a) {
                if (ref)
                    ref->color.a = a;
            },
            alpha, seconds)
        .SetTarget(&image);
}

void PulseTitle(engine::World& world, engine::RichTextLabel& title) {
    engine::Transform& t = title.transform();
    // A pulse already running is ended first, or two would write the same scale. The key is the
    // title's transform, matching SetTarget below.
    world.tweens().Kill(&t);
    // The scale is put back to 1 because the yoyo swings between its start value and 0.9; begun
    // from a half-shrunk title it would breathe over a smaller range.
    t.SetLocalScale(glm::vec3(1.0f));
    engine::Ref<engine::RichTextLabel> ref(&title);
    world.tweens()
        .To([ref] { return ref ? ref->transform().localScale().x : 1.0f; },
            [ref](float s) {
                if (ref)
                    ref->transform().SetLocalScale(glm::vec3(s));
            },
            kTitlePulseScale, kTitlePulseSeconds)
        .SetEase(engine::Ease::InOutCirc)
        .SetLoops(engine::kInfiniteLoops, engine::LoopType::Yoyo)
        .SetTarget(&t);
}

engine::Sequence BuildTap(engine::World& world, const Hand& hand, glm::vec2 from, glm::vec2 to) {
    HandRef ref{engine::Ref<engine::CanvasGroup>(hand.group)};
    engine::Sequence seq = world.tweens().CreateSequence();
    AppearAndTravel(world, seq, hand, ref, from, to);
    // Dropping the size to 0 makes the second pop read as a separate press at the target.
    seq.AppendCallback([ref] { ref.SetScale(0.0f); });
    // The tap itself pops at the plain size, whatever size the hand appeared at.
    seq.Append(Pop(world, ref, 1.0f));
    seq.Append(FadeOut(world, ref));
    seq.AppendInterval(kPauseSeconds);
    return seq;
}

// The default timing is 0.75 pop, three resizes of 0.12, 0.25 travel, a 0.2 pause, a 0.2 fade and
// a last 0.2 pause: 1.96 s, plus `rest`.
engine::Sequence BuildDrag(engine::World& world, const Hand& hand, glm::vec2 from, glm::vec2 to) {
    HandRef ref{engine::Ref<engine::CanvasGroup>(hand.group)};
    engine::Sequence seq = world.tweens().CreateSequence();
    seq.AppendCallback([ref, from] { ref.MoveTo(from); });
    seq.AppendCallback([ref] { ref.SetAlpha(1.0f); });
    seq.AppendCallback([ref] { ref.SetScale(0.0f); });
    seq.Append(Pop(world, ref, hand.scale));
    // The finger acts out what picking up takes: it presses, rests until the fighter lifts,
    // lifts a little with it, and only then drags.
    seq.Append(Resize(world, ref, hand.scale * kPressScale, kPressSeconds));
    seq.AppendInterval(hand.rest);
    seq.Append(Resize(world, ref, hand.scale * kLiftScale, kPressSeconds));
    seq.Append(Travel(world, hand, ref, to));
    // The hand returns to its own size on arrival, which reads as letting go, before it pauses and
    // fades.
    seq.Append(Resize(world, ref, hand.scale, kPressSeconds));
    seq.AppendInterval(kPauseSeconds);
    seq.Append(FadeOut(world, ref));
    seq.AppendInterval(kPauseSeconds);
    return seq;
}

// Without a camera brain or a camera the result is (0, 0), the same value a real point could have,
// so it does not signal failure.
glm::vec2 WorldToScreen(const glm::vec3& point) {
    auto* brain = Orlath::UI::Camera::CameraBrain::Default();
    engine::Camera* cam = brain ? brain->Camera() : nullptr;
    return cam ? glm::vec2(cam->WorldToScreenPoint(point)) : glm::vec2(0.0f);
}

glm::vec2 TapStartOffset(const engine::CanvasGroup& hand) {
    const engine::Canvas* canvas = engine::RectTransform::Of(hand.gameObject()).canvas();
    // The offset is given in canvas units and turned into pixels: at a scale factor of 1.5 the 200
    // units become 300 pixels. A hand outside a canvas uses a factor of 1.
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return {kTapStartCanvasUnits * scale, 0.0f};
}

}  // namespace tutorial
