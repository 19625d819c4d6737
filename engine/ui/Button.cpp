#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichTextLabel.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(Button)

namespace {

// Scales a colour's HSV saturation and value, keeping its hue: each channel moves towards the
// brightest one by `saturation` (0 grey, 1 unchanged), then all scale by `value`.
Color Shade(const Color& c, float saturation, float value) {
    const float hi = std::max({c.r, c.g, c.b});
    auto channel = [&](float x) {
        return std::clamp((hi - (hi - x) * saturation) * value, 0.0f, 1.0f);
    };
    return Color(channel(c.r), channel(c.g), channel(c.b), c.a);
}

}  // namespace

void Button::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, interactable);
    FIELD(v, stateLook);
    FIELD_RANGE(v, disabledSaturation, 0.0f, 1.0f);
    FIELD_RANGE(v, disabledValue, 0.0f, 1.0f);
    FIELD_RANGE(v, disabledLabelAlpha, 0.0f, 1.0f);
    FIELD_RANGE(v, pressedValue, 0.0f, 1.0f);
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

void Button::Press() {
    if (IsInteractable())
        onClick.Invoke();
}

Color Button::StateColor(const Graphic& graphic, const Color& color) const {
    if (!stateLook)
        return color;
    const bool label = dynamic_cast<const RichTextLabel*>(&graphic) != nullptr;
    if (!IsInteractable()) {
        if (label)
            return color.WithAlpha(color.a * disabledLabelAlpha);
        return Shade(color, disabledSaturation, disabledValue);
    }
    if (pressed_ && !label)
        return Shade(color, 1.0f, pressedValue);
    return color;
}

const Button* Button::LookOwner(const GameObject& object) {
    return object.GetComponentInParent<Button>(true);
}

void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable())
        pressed_ = true;
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        Press();
        return;
    }
    if (!interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject()))
        onBlockedClick.Invoke();
}

}  // namespace engine
