/*
 * Keeps a slider's value within its limits and mirrors it in the fill and handle anchors. Presses
 * and drags become a fraction of the slider's width, then a value through SetNormalizedValue and
 * SetValue, the one place that raises onValueChanged. Code that writes the value field directly
 * skips the limits and the visuals.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(Slider)

void Slider::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, minValue);
    FIELD(v, maxValue);
    FIELD(v, value);
    FIELD(v, wholeNumbers);
    FIELD(v, interactable);
    FIELD(v, fillRect);
    FIELD(v, handleRect);
}

void Slider::Awake() {
    value = Constrain(value);
    UpdateVisuals();
}

float Slider::Constrain(float v) const {
    // NaN keeps the current value, so SetValue sees no change; if the current value is NaN too,
    // minValue replaces it.
    if (std::isnan(v))
        return std::isnan(value) ? minValue : value;
    // The limits may be given in reverse, and std::clamp needs lo no greater than hi.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = static_cast<float>(RoundToInt(v));
    return v;
}

void Slider::SetValue(float v) {
    const float constrained = Constrain(v);
    if (constrained == value)
        return;
    value = constrained;
    // Visuals come first, so listeners find the anchors already moved.
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrain(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue)
        return 0.0f;
    // Works for reversed limits too: from 10 down to 0, a value of 2.5 gives (2.5 - 10) / (0 - 10)
    // = 0.75.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t))
        return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    if (!interactable || !isActiveAndEnabled() || !CanvasGroup::EffectiveInteractable(gameObject()))
        return;
    const ScreenRect rect = RectTransform::ScreenRectOf(gameObject());
    const float width = rect.size().x;
    if (width <= 0.0f)
        return;
    // With the left edge at 200 and a width of 400, x = 300 gives 0.25; a drag past either edge is
    // clamped to 0 or 1.
    SetNormalizedValue((eventData.position.x - rect.min.x) / width);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    SetFromPointer(eventData);
}
void Slider::OnDrag(PointerEventData& eventData) {
    SetFromPointer(eventData);
}

}  // namespace engine
