#pragma once

#include "engine/core/Event.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}
class UIButton;

// The idle pulse and click squash of the game button on its object. It is in one of three
// states: pulsing (an endless yoyo while the button is interactable), playing a one-shot
// (the click squash, or the shake or attention pulse below) or still. Every change kills the
// running tween first, so at most one of its tweens runs at a time; a one-shot ends in the
// idle pulse when the button is interactable, unless playOnce.
class UIButtonAnimation final : public engine::Behaviour {
    RAGMERGE_TYPE(UIButtonAnimation)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Kills the running tween (uncompleted); when play, pulses target from scale 1 to
    // idleScale and back for ever. Otherwise the scale stays where the killed tween left it.
    void PlayIdle(bool play);
    // Squashed to clickScale, springing back to 1.
    void PlayClick();
    // A short sideways shake of target's rect: the answer to a tap that was refused.
    void PlayDenied();
    // A quick swell and back from scale 1, drawing the eye to the button.
    void PlayAttention();

    // The running tween: the idle loop, a one-shot, or an inactive handle when still.
    const engine::Tween& CurrentTween() const { return tween; }

    engine::Ref<UIButton> button;
    engine::Tween tween;
    engine::Ref<engine::Transform> target;
    float idleScale = 1.2f;
    float idleDuration = 1.0f;
    engine::Ease idleEase = engine::Ease::InOutBack;
    bool playOnce = false;
    float clickScale = 0.5f;
    float clickDuration = 0.75f;
    engine::Ease clickEase = engine::Ease::OutElastic;
    // Runs its tweens in unscaled time, for buttons that must answer while game time stands
    // (a pause panel).
    bool ignoreTimeScale = false;

private:
    engine::ScopedConnections buttonEvents_;
    void OnInteractableChange(bool interactable);
    void OnClickAction();
    void OnBlockedClick();
    // The idle pulse after a one-shot, unless playOnce.
    void AfterOneShot();
    void SetScale(float uniform);

    float clickValue_ = 0.0f;
};
