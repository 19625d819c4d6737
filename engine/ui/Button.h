#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Raises onClick when a press and release land on it (see UIEventSystem) while it is
// interactable: its own flag, active and enabled, and every canvas group above allowing it.
// Listeners run in the order they were added.
class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
    RAGMERGE_TYPE(Button)
public:
    bool interactable = true;
    Event<> onClick;

    void Fields(FieldVisitor& v) override;

    void SetInteractable(bool value) { interactable = value; }
    bool IsInteractable() const;
    // Held down by a pointer that pressed it (for the pressed look).
    bool IsPressed() const { return pressed_; }

    // Clicks as if tapped, if interactable; for keyboard or scripted use.
    void Press();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
