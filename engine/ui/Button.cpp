#include "engine/ui/Button.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(Button)

void Button::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, interactable);
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

void Button::Press() {
    if (IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable())
        pressed_ = true;
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace engine
