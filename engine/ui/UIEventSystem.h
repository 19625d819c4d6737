#pragma once

#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// Routes pointer presses, moves and releases (screen pixels, bottom-left origin) to the UI.
// The target is the top-most raycast target under the pointer: canvases from the highest
// sortingOrder down, within a canvas the last graphic in draw order first; a graphic counts
// when it is active and enabled, has raycastTarget, contains the point, and no enabled canvas
// group above it has blocksRaycasts off.
// Press: pointer down to the nearest down handler from the target up (or, if none, the click
// handler becomes the pressed object); the drag handler is remembered.
// Move while pressed: once the pointer is dragThreshold pixels from the press point, begin
// drag, then drag on every move; when the drag object differs from the pressed one, the
// pressed one gets pointer up and will not click.
// Release: pointer up to the pressed object, then click if the click handler under the pointer
// is the pressed object; after a drag, drop on the target, then end drag.
// Events are delivered at once, inside the call.
class UIEventSystem : public WorldSystem {
public:
    explicit UIEventSystem(World& world) : WorldSystem(world) {}

    float dragThreshold = 10.0f;

    void PointerDown(glm::vec2 screen, int pointerId = 0);
    void PointerMove(glm::vec2 screen, int pointerId = 0);
    void PointerUp(glm::vec2 screen, int pointerId = 0);

    // The top-most raycast target under a screen point, or null.
    Graphic* Raycast(glm::vec2 screen) const;
    // Every raycast target under the point, top-most first.
    void RaycastAll(glm::vec2 screen, std::vector<Graphic*>& out) const;
    // Whether the pointer's last position is over a raycast target.
    bool IsPointerOverUI(int pointerId = 0) const;
    // The pointer's current routing state, or null if it never reported.
    const PointerEventData* PointerData(int pointerId = 0) const;

    // Internal to engine/ui: canvases in creation order.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    void Register(Canvas& canvas) { canvases_.push_back(&canvas); }
    void Unregister(Canvas& canvas);

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> current;
        Ref<GameObject> rawPress;
        Ref<GameObject> press;
        Ref<GameObject> drag;
    };
    PointerEventData Snapshot(PointerState& state) const;
    void Update(PointerState& state, glm::vec2 screen);

    std::vector<Canvas*> canvases_;
    std::map<int, PointerState> pointers_;
};

}  // namespace engine
