/*
 * Animates the scale or position of target in answer to events of the button on the same object.
 * Awake connects the handlers and Start begins the idle loop; a click, a refused click or an
 * attention call then replaces whatever is running with a one-shot held in the same tween handle.
 * One-shots complete into AfterOneShot, which decides whether the idle loop returns. The tween
 * callbacks hold Ref handles and test them before use, so they do nothing once the component or
 * its target is gone.
 */
#include "game/ui/UIButtonAnimation.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/EaseField.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/UIButton.h"
#include "game/ui/SideShake.h"

RAGMERGE_REGISTER_COMPONENT(UIButtonAnimation)

namespace {
// The overshoot of back eases and the amplitude of elastic ones in the click squash.
constexpr float kClickEaseParameter = 0.25f;
constexpr int kShakeMoves = 6;
constexpr float kShakeSeconds = 0.36f;
constexpr float kShakeWidth = 22.0f;
constexpr float kAttentionScale = 1.15f;
constexpr float kAttentionHalfSeconds = 0.15f;
}  // namespace

void UIButtonAnimation::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, target);
    FIELD(v, idleScale);
    FIELD_RANGE(v, idleDuration, 0.0f, 60.0f);
    FIELD(v, idleEase);
    FIELD(v, playOnce);
    FIELD(v, clickScale);
    FIELD_RANGE(v, clickDuration, 0.0f, 60.0f);
    FIELD(v, clickEase);
    FIELD(v, ignoreTimeScale);
}

void UIButtonAnimation::Awake() {
    button = GetComponent<UIButton>();
    // Without a button no events are connected and Start passes false to PlayIdle, so target stays
    // still until a caller plays something.
    if (!button)
        return;
    buttonEvents_ +=
        button->OnInteractableChange.Connect(this, &UIButtonAnimation::OnInteractableChange);
    buttonEvents_ += button->OnClickAction.Connect(this, &UIButtonAnimation::OnClickAction);
    buttonEvents_ += button->OnBlockedClick.Connect(this, &UIButtonAnimation::OnBlockedClick);
}

void UIButtonAnimation::OnDestroy() {
    // Killed without completing, so OnComplete does not start an idle loop on a component that is
    // being destroyed.
    tween.Kill(false);
}

void UIButtonAnimation::Start() {
    PlayIdle(button && button->Interactable());
}

void UIButtonAnimation::OnInteractableChange(bool interactable) {
    // With playOnce set, the loop begun in Start is left alone by later changes. Otherwise an
    // event in the middle of a one-shot cuts it short, because PlayIdle kills the shared tween.
    if (!playOnce)
        PlayIdle(interactable);
}

void UIButtonAnimation::OnClickAction() {
    PlayClick();
}

void UIButtonAnimation::OnBlockedClick() {
    PlayDenied();
}

void UIButtonAnimation::AfterOneShot() {
    // The button is asked for its present state, since a one-shot can play while it is not
    // interactable, for example through a direct call of PlayAttention. PlayIdle(false) then
    // leaves target still.
    if (!playOnce)
        PlayIdle(button && button->Interactable());
}

void UIButtonAnimation::SetScale(float uniform) {
    if (target)
        target->SetLocalScale(glm::vec3(uniform));
}

void UIButtonAnimation::PlayIdle(bool play) {
    tween.Kill(false);
    tween = {};
    if (!play || !target)
        return;
    // The yoyo swings between its starting scale and idleScale, so a squash cut short must not
    // become the lower end of the loop.
    SetScale(1.0f);
    engine::Ref<engine::Transform> scaled(target.Get());
    // Endless loops do not complete, so this tween ends only by being killed and has no
    // OnComplete.
    tween = world()
                .tweens()
                .To([scaled] { return scaled ? scaled->localScale().x : 1.0f; },
                    [scaled](float s) {
                        if (scaled)
                            scaled->SetLocalScale(glm::vec3(s));
                    },
                    idleScale, idleDuration)
                .SetEase(idleEase)
                .SetLoops(engine::kInfiniteLoops, engine::LoopType::Yoyo)
                .SetUpdate(ignoreTimeScale);
}

void UIButtonAnimation::PlayClick() {
    tween.Kill(false);
    tween = {};
    if (!target)
        return;
    // The tween runs a plain value from 0 to 1 that is mapped onto the scale. With clickScale at
    // 0.5, a value of 0 gives 0.5, 0.5 gives 0.75 and 1 gives 1; an ease that overshoots to 1.1
    // gives 1.05.
    clickValue_ = 0.0f;
    engine::Ref<UIButtonAnimation> self(this);
    tween = world()
                .tweens()
                .To([self] { return self ? self->clickValue_ : 1.0f; },
                    [self](float v) {
                        if (!self)
                            return;
                        self->clickValue_ = v;
                        self->SetScale(self->clickScale + (1.0f - self->clickScale) * v);
                    },
                    1.0f, clickDuration)
                .SetEase(clickEase, kClickEaseParameter)
                .SetUpdate(ignoreTimeScale)
                .OnComplete([self] {
                    if (self)
                        self->AfterOneShot();
                });
}

void UIButtonAnimation::PlayDenied() {
    tween.Kill(false);
    tween = {};
    engine::RectTransform* rect =
        target ? target->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr)
        return;
    engine::TweenManager& tweens = world().tweens();
    engine::Ref<engine::RectTransform> moved(rect);
    engine::Ref<UIButtonAnimation> self(this);
    // Read after the kill above, whose OnKill handler puts a shake still running back in place.
    // Read earlier, a second refused tap in mid-shake would take the displaced position for the
    // resting one.
    const glm::vec2 home = rect->anchoredPosition;
    engine::Sequence shaking =
        BuildSideShake(tweens, *rect, kShakeWidth, kShakeMoves, kShakeSeconds);
    // However the shake ends, the button is back where it rests.
    shaking.SetUpdate(ignoreTimeScale)
        .OnKill([moved, home] {
            if (moved)
                moved->SetAnchoredPosition(home);
        })
        .OnComplete([self] {
            if (self)
                self->AfterOneShot();
        });
    // Kept in the shared handle, so whatever plays next ends the shake first.
    tween = shaking;
}

void UIButtonAnimation::PlayAttention() {
    tween.Kill(false);
    tween = {};
    if (!target)
        return;
    SetScale(1.0f);
    engine::Ref<engine::Transform> scaled(target.Get());
    engine::Ref<UIButtonAnimation> self(this);
    // Two yoyo loops of 0.15 seconds: from 1 up to 1.15, then back to 1, so OnComplete comes after
    // 0.3 seconds.
    tween = world()
                .tweens()
                .To([scaled] { return scaled ? scaled->localScale().x : 1.0f; },
                    [scaled](float s) {
                        if (scaled)
                            scaled->SetLocalScale(glm::vec3(s));
                    },
                    kAttentionScale, kAttentionHalfSeconds)
                .SetEase(engine::Ease::OutQuad)
                .SetLoops(2, engine::LoopType::Yoyo)
                .SetUpdate(ignoreTimeScale)
                .OnComplete([self] {
                    if (self)
                        self->AfterOneShot();
                });
}
