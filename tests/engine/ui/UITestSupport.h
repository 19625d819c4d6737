/*
 * Gives UI tests two recording components and a small scene to put them in. A test creates boxes
 * through UIScene, adds a recorder to a box and points its log at a vector of its own. Recorders
 * that share a vector write one sequence in order of delivery, which shows how events interleave
 * between objects.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

// Writes "name:event" into a shared log for every pointer event it gets.
class PointerRecorder : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IDropHandler {
    RAGMERGE_TYPE(PointerRecorder)
public:
    // Not owned: the vector must live as long as events can arrive. With null, only received is
    // filled.
    std::vector<std::string>* log = nullptr;
    // Copies taken at delivery, one for each event of whatever kind, so the index follows the
    // order of this recorder's own events.
    std::vector<engine::PointerEventData> received;

    void OnPointerDown(engine::PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(engine::PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(engine::PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(engine::PointerEventData& e) override { Note("begin", e); }
    void OnDrag(engine::PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(engine::PointerEventData& e) override { Note("end", e); }
    void OnDrop(engine::PointerEventData& e) override { Note("drop", e); }

private:
    void Note(const char* what, engine::PointerEventData& e) {
        received.push_back(e);
        if (log != nullptr)
            log->push_back(gameObject().name() + ":" + what);
    }
};

// Only takes clicks (no down, no drag).
class ClickRecorder : public engine::Behaviour, public engine::IPointerClickHandler {
    RAGMERGE_TYPE(ClickRecorder)
public:
    std::vector<std::string>* log = nullptr;
    // With no other handler on this component, a search for a down or drag handler passes it by
    // and goes on to the ancestors.
    void OnPointerClick(engine::PointerEventData&) override {
        if (log != nullptr)
            log->push_back(gameObject().name() + ":click");
    }
};

// A screen-overlay canvas and boxes placed by their bottom-left corner in canvas units.
struct UIScene {
    engine::World& world;
    // The scene has no destructor, so the canvas stays in the world when a UIScene goes out of
    // scope.
    engine::Canvas* canvas;

    explicit UIScene(engine::World& w, int sortingOrder = 0)
        : world(w), canvas(w.CreateGameObject("Canvas")->AddComponent<engine::Canvas>()) {
        canvas->sortingOrder = sortingOrder;
    }

    engine::GameObject* Box(const std::string& name, glm::vec2 min, glm::vec2 size,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::CreateUIObject(
            world, name, parent != nullptr ? &parent->transform() : &canvas->transform());
        auto& rt = *go->GetComponent<engine::RectTransform>();
        // With anchors and pivot all at the bottom-left, the anchored position is the box's corner
        // and sizeDelta its full size: min (100, 100) with size (100, 100) covers 100 to 200 on
        // both axes.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        // Children are placed relative to their parent's bottom-left corner.
        rt.SetAnchoredPosition(min);
        rt.SetSizeDelta(size);
        // The image is what the pointer hits; with its raycastTarget off, the box lets the pointer
        // through.
        go->AddComponent<engine::Image>();
        return go;
    }
};

}  // namespace ui_test
