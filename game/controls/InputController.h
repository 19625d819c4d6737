#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

// The single global pointer state, on the screen-covering UI element that receives the pointer
// events no button takes. Readers look at the state it holds when they run.
class InputController final : public engine::Behaviour,
                              public engine::IPointerDownHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler,
                              public engine::IPointerUpHandler {
    RAGMERGE_TYPE(InputController)
public:
    static InputController* Default() { return _default.Get(); }

    void Awake() override;
    // Ends a touch without raising PointerUp.
    void OnDisable() override;

    bool IsTouch() const { return isTouch; }
    // position - startPosition while dragging; only the end of a drag resets it.
    glm::vec2 Delta() const { return delta; }
    // Moves only with drags: stays at the press point until the drag is recognised.
    glm::vec2 Position() const { return position; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    // PointerUp subscribers still read the last position; it is cleared after them.
    void OnPointerUp(engine::PointerEventData& eventData) override;

    engine::Event<> PointerDown;
    engine::Event<> PointerUp;

private:
    static inline engine::Ref<InputController> _default;

    bool isTouch = false;
    glm::vec2 delta{0.0f};
    glm::vec2 startPosition{0.0f};
    glm::vec2 position{0.0f};
};
