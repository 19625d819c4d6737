#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class GameObject;
class Graphic;

// Raises onClick when a press and release land on it (see UIEventSystem) while it is
// interactable: its own flag, active and enabled, and every canvas group above allowing it.
// Listeners run in the order they were added.
//
// With stateLook the graphics at or below it (up to a nested button) show its state when
// drawn: greyed and dimmed while not interactable, darkened while held. Their own colours are
// never written, so whatever tints them keeps working.
class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
    RAGMERGE_TYPE(Button)
public:
    bool interactable = true;
    bool stateLook = true;
    // Images while not interactable: saturation and brightness factors (1 = unchanged).
    float disabledSaturation = 0.45f;
    float disabledValue = 0.7f;
    // Labels while not interactable: opacity factor.
    float disabledLabelAlpha = 0.6f;
    // Images while held: brightness factor.
    float pressedValue = 0.85f;
    Event<> onClick;
    // A press and release landed on it while its own flag was off (it was otherwise live and
    // no canvas group above forbade it): the tap was heard and refused.
    Event<> onBlockedClick;

    void Fields(FieldVisitor& v) override;

    void SetInteractable(bool value) { interactable = value; }
    bool IsInteractable() const;
    // Held down by a pointer that pressed it (for the pressed look).
    bool IsPressed() const { return pressed_; }

    // Clicks as if tapped, if interactable; for keyboard or scripted use.
    void Press();

    // The colour `graphic` (at or below this button) is drawn with in the button's state.
    Color StateColor(const Graphic& graphic, const Color& color) const;
    // The button whose look applies to a graphic on `object`: the nearest one at or above it.
    static const Button* LookOwner(const GameObject& object);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
