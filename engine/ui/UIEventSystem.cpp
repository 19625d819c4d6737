/*
 * Turns pointer reports into handler calls on UI objects. PointerDown, PointerMove and PointerUp
 * find the pointer's state, let Update raycast and record the position, then pick handler objects
 * and call them through Execute with a Snapshot. Objects are remembered as Refs between steps,
 * because handlers run inside these calls and may destroy them. PointerDown chooses the press and
 * drag objects that the later moves and the release work with, and PointerUp clears them.
 */
#include "engine/ui/UIEventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Finds the pointer's state, or starts one where the pointer is, so its first event has no delta.
template <class Pointers>
auto& PointerAt(Pointers& pointers, int pointerId, glm::vec2 screen) {
    // A map keeps its elements in place, so the returned reference stays good if a handler reports
    // another pointer and adds an entry.
    auto [it, fresh] = pointers.try_emplace(pointerId);
    if (fresh) {
        it->second.data.pointerId = pointerId;
        it->second.data.position = screen;
    }
    return it->second;
}

template <class I>
bool CanHandle(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled())
            continue;
        if (dynamic_cast<I*>(c.get()) != nullptr)
            return true;
    }
    return false;
}

// The nearest object from `start` up its parents that can take the event.
template <class I>
GameObject* FindHandler(GameObject* start) {
    if (start == nullptr)
        return nullptr;
    for (Transform* t = &start->transform(); t != nullptr; t = t->parent()) {
        if (CanHandle<I>(t->gameObject()))
            return &t->gameObject();
    }
    return nullptr;
}

// Calls every handler on the object; handlers may add, disable or destroy components, so the
// list is taken first and each entry re-checked before its call.
template <class I, class Call>
void Execute(GameObject* go, const PointerEventData& snapshot, Call call) {
    if (go == nullptr || !go->IsAlive())
        return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components()) {
        if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()) != nullptr)
            targets.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (c == nullptr || !c->isActiveAndEnabled())
            continue;
        // Each handler gets a fresh copy: what one writes in its event data reaches neither the
        // next handler nor the stored state.
        PointerEventData data = snapshot;
        call(*dynamic_cast<I*>(c), data);
    }
}

}  // namespace

void UIEventSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

// Appends to `out` without clearing it. Both lists come in draw order and are walked backwards,
// since what is drawn last lies on top.
void UIEventSystem::RaycastAll(glm::vec2 screen, std::vector<Graphic*>& out) const {
    std::vector<Canvas*> canvases = Canvas::InDrawOrder(world());
    std::vector<Graphic*> graphics;
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        graphics.clear();
        (*c)->GraphicsInDrawOrder(graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic->raycastTarget)
                continue;
            RectTransform* rt = graphic->rectTransform();
            if (rt == nullptr || !rt->GetScreenRect().Contains(screen))
                continue;
            if (!CanvasGroup::EffectiveBlocksRaycasts(graphic->gameObject()))
                continue;
            out.push_back(graphic);
        }
    }
}

Graphic* UIEventSystem::Raycast(glm::vec2 screen) const {
    std::vector<Graphic*> hits;
    RaycastAll(screen, hits);
    return hits.empty() ? nullptr : hits.front();
}

// Casts again at the last reported position, so UI that appeared or vanished since then counts
// even if the pointer stood still. A pointer that never reported gives false.
bool UIEventSystem::IsPointerOverUI(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && Raycast(it->second.data.position) != nullptr;
}

// The result points into pointers_, whose entries are not removed, so it stays valid while the
// system lives and its contents change with later events.
const PointerEventData* UIEventSystem::PointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// The plain pointers in state.data can go stale once a handler destroys an object, so they are
// rewritten from the Refs for each delivery.
PointerEventData UIEventSystem::Snapshot(PointerState& state) const {
    PointerEventData data = state.data;
    data.pointerCurrentRaycast = state.current.Get();
    data.rawPointerPress = state.rawPress.Get();
    data.pointerPress = state.press.Get();
    data.pointerDrag = state.drag.Get();
    return data;
}

void UIEventSystem::Update(PointerState& state, glm::vec2 screen) {
    // Must come before position is overwritten: from (100, 50) to (110, 45) the delta is (10, -5).
    state.data.delta = screen - state.data.position;
    state.data.position = screen;
    Graphic* hit = Raycast(screen);
    state.current = hit != nullptr ? &hit->gameObject() : nullptr;
    state.data = Snapshot(state);
}

void UIEventSystem::PointerDown(glm::vec2 screen, int pointerId) {
    PointerState& state = PointerAt(pointers_, pointerId, screen);
    // A second press without a release counts as a move and keeps the first press's objects and
    // press point.
    if (state.data.pressed) {
        PointerMove(screen, pointerId);
        return;
    }
    state.data.pointerId = pointerId;
    Update(state, screen);
    state.data.pressed = true;
    state.data.dragging = false;
    state.data.eligibleForClick = true;
    state.data.pressPosition = screen;
    state.data.clickTime = world().time().unscaledTime;

    GameObject* hit = state.current.Get();
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    state.rawPress = hit;
    // A down handler wins over a click handler: if a child handles only down and its parent only
    // click, the child becomes the pressed object and the release clicks neither.
    state.press = down != nullptr ? down : FindHandler<IPointerClickHandler>(hit);
    state.drag = FindHandler<IDragHandler>(hit);
    Execute<IPointerDownHandler>(
        down, Snapshot(state),
        [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
    state.data = Snapshot(state);
}

void UIEventSystem::PointerMove(glm::vec2 screen, int pointerId) {
    PointerState& state = PointerAt(pointers_, pointerId, screen);
    Update(state, screen);
    if (!state.data.pressed || !state.drag)
        return;

    // Distance is measured from the press point, not per move: with a threshold of 10, three moves
    // of 4 pixels in one direction start the drag on the third, at 12.
    if (!state.data.dragging &&
        glm::distance(state.data.position, state.data.pressPosition) >= dragThreshold) {
        Execute<IBeginDragHandler>(
            state.drag.Get(), Snapshot(state),
            [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
        // Set after the call, so OnBeginDrag still sees dragging false; OnDrag follows within the
        // same move.
        state.data.dragging = true;
    }
    if (!state.data.dragging)
        return;
    // A drag taken by another object (a scroll area behind a button) cancels the press.
    if (state.press.Get() != state.drag.Get()) {
        Execute<IPointerUpHandler>(
            state.press.Get(), Snapshot(state),
            [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
        state.data.eligibleForClick = false;
        // With press now null, this branch is entered again on later moves, where Execute ignores
        // the null object.
        state.press = nullptr;
        state.rawPress = nullptr;
    }
    Execute<IDragHandler>(state.drag.Get(), Snapshot(state),
                          [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
    state.data = Snapshot(state);
}

void UIEventSystem::PointerUp(glm::vec2 screen, int pointerId) {
    PointerState& state = PointerAt(pointers_, pointerId, screen);
    // Comes before the handlers so that click and drop go by what lies under the release point. A
    // release without a press only updates the position and target.
    Update(state, screen);
    if (!state.data.pressed)
        return;

    Execute<IPointerUpHandler>(state.press.Get(), Snapshot(state),
                               [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    // The up handlers may have destroyed or moved things: look again.
    GameObject* clickHandler = FindHandler<IPointerClickHandler>(state.current.Get());
    GameObject* press = state.press.Get();
    // An object that is both the pressed and the dragged one stays eligible, so a single release
    // over it can bring a click as well as an end drag.
    if (press != nullptr && press == clickHandler && state.data.eligibleForClick) {
        Execute<IPointerClickHandler>(
            press, Snapshot(state),
            [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    }
    if (state.drag && state.data.dragging) {
        Execute<IDropHandler>(FindHandler<IDropHandler>(state.current.Get()), Snapshot(state),
                              [](IDropHandler& h, PointerEventData& d) { h.OnDrop(d); });
        Execute<IEndDragHandler>(state.drag.Get(), Snapshot(state),
                                 [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    }
    // Cleared only after the last handler, so that drop and end drag still see pressed and
    // dragging as true.
    state.data.pressed = false;
    state.data.dragging = false;
    state.data.eligibleForClick = false;
    state.press = nullptr;
    state.rawPress = nullptr;
    state.drag = nullptr;
    state.data = Snapshot(state);
}

}  // namespace engine
