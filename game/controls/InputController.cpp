/*
 * Turns pointer events into touch state that other code can poll.
 */
#include "game/controls/InputController.h"

RAGMERGE_REGISTER_COMPONENT(InputController)

void InputController::Awake() {
    // The last instance to awake is the one Default() returns.
    _default = this;
}

void InputController::OnDisable() {
    isTouch = false;
    position = delta = startPosition = glm::vec2(0.0f);
}

void InputController::OnPointerDown(engine::PointerEventData& eventData) {
    isTouch = true;
    // Start and current position are set together, before PointerDown, so its subscribers already
    // read the new press.
    startPosition = position = eventData.position;
    PointerDown.Invoke();
}

void InputController::OnDrag(engine::PointerEventData& eventData) {
    position = eventData.position;
    delta = position - startPosition;
}

void InputController::OnEndDrag(engine::PointerEventData& eventData) {
    position = delta = startPosition = glm::vec2(0.0f);
}

void InputController::OnPointerUp(engine::PointerEventData& eventData) {
    isTouch = false;
    PointerUp.Invoke();
    position = glm::vec2(0.0f);
}
