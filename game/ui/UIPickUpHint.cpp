/*
 * Places a hint near a pressed point and fades it out, driven by a single timer. shownFor_ is
 * negative while hidden and otherwise counts the seconds since Show; LateUpdate turns it into
 * alpha and scale and calls Hide at the end. The panel's events, connected in Start, trigger Show
 * and Hide.
 */
#include "game/ui/UIPickUpHint.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIStartPanel.h"

RAGMERGE_REGISTER_COMPONENT(UIPickUpHint)

namespace {
constexpr float kPopSeconds = 0.25f;
}

void UIPickUpHint::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, panel);
    FIELD(v, group);
    FIELD_RANGE(v, raise, 0.0f, 2000.0f);
    FIELD_RANGE(v, holdSeconds, 0.0f, 60.0f);
    FIELD_RANGE(v, fadeSeconds, 0.0f, 10.0f);
}

void UIPickUpHint::Start() {
    Hide();
    if (panel) {
        // Kept apart from the public field, so OnDestroy removes the handlers from the panel they
        // were added to even if panel has changed since.
        subscribed_ = panel;
        panel->OnDragTooEarly.Add(this, &UIPickUpHint::Show);
        panel->OnPickUp.Add(this, &UIPickUpHint::OnPickUp);
    }
}

void UIPickUpHint::OnDestroy() {
    if (UIStartPanel* p = subscribed_.Get()) {
        p->OnDragTooEarly.Remove(this, &UIPickUpHint::Show);
        p->OnPickUp.Remove(this, &UIPickUpHint::OnPickUp);
    }
    subscribed_.Reset();
}

void UIPickUpHint::Show(glm::vec2 pressedAt) {
    engine::RectTransform& rect = engine::RectTransform::Of(gameObject());
    const engine::Canvas* canvas = rect.canvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Screen y grows upwards. Kept inside the screen.
    const glm::vec2 screen = glm::vec2(world().screenSize());
    glm::vec2 at = pressedAt + glm::vec2(0.0f, raise * scale);
    const glm::vec2 half = rect.GetScreenRect().size() * 0.5f;
    // std::clamp needs its lower limit not to exceed the upper, so both fall back to the middle
    // for a hint wider than the screen. On a width of 1080, a half width of 200 allows 200 to 880,
    // and 600 gives 540 for both.
    at.x = std::clamp(at.x, std::min(half.x, screen.x * 0.5f),
                      std::max(screen.x - half.x, screen.x * 0.5f));
    at.y = std::min(at.y, std::max(screen.y - half.y, half.y));
    rect.SetScreenPosition(at);
    shownFor_ = 0.0f;
}

void UIPickUpHint::Hide() {
    shownFor_ = -1.0f;
    if (group)
        group->SetAlpha(0.0f);
}

void UIPickUpHint::LateUpdate() {
    if (shownFor_ < 0.0f)
        return;
    // Unscaled time lets the hint run out even while game time stands still.
    shownFor_ += world().time().unscaledDeltaTime;
    const float fadeFrom = holdSeconds;
    if (shownFor_ >= fadeFrom + fadeSeconds) {
        Hide();
        return;
    }
    float alpha = 1.0f;
    // With the default times, 1.55 seconds is halfway through the fade: 1 - 0.15 / 0.3 = 0.5.
    if (shownFor_ > fadeFrom && fadeSeconds > 0.0f)
        alpha = 1.0f - (shownFor_ - fadeFrom) / fadeSeconds;
    if (group)
        group->SetAlpha(alpha);
    const float pop = std::min(1.0f, shownFor_ / kPopSeconds);
    transform().SetLocalScale(
        glm::vec3(0.6f + 0.4f * engine::EvaluateEase(engine::Ease::OutBack, pop, 1.0f)));
}
