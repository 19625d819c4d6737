#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

// A value in [minValue, maxValue], left to right. With fillRect its anchorMax.x follows the
// normalised value; with handleRect both its x anchors do. Pressing or dragging on the slider's
// rect sets the value from the pointer's x while interactable.
class Slider : public Behaviour, public IPointerDownHandler, public IDragHandler {
    RAGMERGE_TYPE(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // Raised with the new value whenever SetValue changes it.
    Event<float> onValueChanged;

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    float Value() const { return value; }
    // Clamped to [min, max] (rounded with wholeNumbers); raises onValueChanged if it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    float Constrain(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& eventData);
};

}  // namespace engine
