#pragma once

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

// What a pointer handler is told. A snapshot made for each call: the objects are valid during
// the call (they read the state before it); changing the data does not steer the routing.
struct PointerEventData {
    int pointerId = 0;
    // Screen pixels, origin bottom-left, y up.
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    // Movement since the previous pointer event of this pointer.
    glm::vec2 delta{0.0f};
    bool pressed = false;
    bool dragging = false;
    // The click will fire on release over pointerPress (cleared when a drag takes the pointer
    // away from the pressed object).
    bool eligibleForClick = false;
    // The top-most raycast target under the pointer now, or null.
    GameObject* pointerCurrentRaycast = nullptr;
    // The target hit at press.
    GameObject* rawPointerPress = nullptr;
    // The object that received the down (or will receive the click).
    GameObject* pointerPress = nullptr;
    // The object that receives the drag events.
    GameObject* pointerDrag = nullptr;
    // Game time (unscaled) of the press.
    float clickTime = 0.0f;
};

// Handlers are components implementing these interfaces. The routing calls the nearest object,
// from the hit target up its parents, that has an active and enabled component implementing
// the interface, and there every such component in component order.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Released over this object at the end of a drag.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

}  // namespace engine
