/*
 * Animates the player's health slider with two kinds of tween, one for the bar's width and one for
 * the slider's value. Both are registered with this component as their target, so Kill(this) stops
 * whichever is running. UI state changes drive the width, while callers set the range with Init
 * and then move the value with ChangeValue.
 */
#include "game/ui/PlayerHealthBar.h"

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "game/phases/main/UIManager.h"

namespace Orlath::UI::Elements {

RAGMERGE_REGISTER_COMPONENT(PlayerHealthBar)

namespace {
constexpr float kSlideSeconds = 0.5f;
constexpr float kValueSeconds = 0.2f;
}  // namespace

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

void PlayerHealthBar::Awake() {
    _default = this;
    _slider = GetComponent<engine::Slider>();
    gameObject().SetActive(true);
}

void PlayerHealthBar::Start() {
    if (UIManager* ui = UIManager::Default())
        stateChanged_ = ui->OnStateChanged.Connect(this, &PlayerHealthBar::HandleOnUIStateChanged);
}

void PlayerHealthBar::OnDestroy() {
    world().tweens().Kill(this);
}

// Starts from the present width, so a slide that replaces an unfinished one continues from where
// that stopped. Height and depth keep their scale.
void PlayerHealthBar::TweenWidth(float to, engine::Ease ease) {
    engine::Ref<PlayerHealthBar> self(this);
    world()
        .tweens()
        .To([self] { return self ? self->transform().localScale().x : 0.0f; },
            [self](float x) {
                if (!self)
                    return;
                glm::vec3 s = self->transform().localScale();
                s.x = x;
                self->transform().SetLocalScale(s);
            },
            to, kSlideSeconds)
        .SetEase(ease)
        .SetTarget(this);
}

// The old slide must be killed first, or two tweens would write the same scale.
void PlayerHealthBar::HandleOnUIStateChanged(UIState o, UIState n) {
    world().tweens().Kill(this);
    if (n == UIState::Process)
        TweenWidth(1.0f, engine::Ease::OutBack);
    if (o == UIState::Process)
        TweenWidth(0.0f, engine::Ease::InBack);
}

void PlayerHealthBar::Init(float value) {
    if (!_slider)
        return;
    // The maximum goes in before the value, so the bar starts full in its new range.
    _slider->maxValue = value;
    _slider->SetValue(value);
}

// The kill also stops a slide in progress and leaves the width where it was, so callers should
// wait until the slide has ended.
void PlayerHealthBar::ChangeValue(float value) {
    world().tweens().Kill(this);
    if (!_slider)
        return;
    engine::Ref<engine::Slider> slider = _slider;
    world()
        .tweens()
        .To([slider] { return slider ? slider->Value() : 0.0f; },
            [slider](float x) {
                if (slider)
                    slider->SetValue(x);
            },
            value, kValueSeconds)
        .SetEase(engine::Ease::Linear)
        .SetTarget(this);
}

}  // namespace Orlath::UI::Elements
