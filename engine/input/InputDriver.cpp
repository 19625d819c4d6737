/*
 * Turns press, move and release calls into UI routing, raw events and per-pointer state that game
 * code can poll. Each call updates the pointer's entry first, then notifies UIEventSystem, then
 * the raw event, so handlers that poll the driver already see the new state. Press and release
 * edges wait as pending flags until BeginFrame publishes them for one frame. Tap and Drag script
 * whole gestures by alternating these calls with world ticks.
 */
#include "engine/input/InputDriver.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

namespace {

// A pointer seen for the first time starts where it is, so its first delta is not a jump
// from the origin.
template <class Map>
auto& PointerAt(Map& pointers, int pointerId, glm::vec2 screen) {
    // An id already in the map keeps its state. Map references stay valid when other ids are
    // inserted, so callers can hold the result.
    auto [it, fresh] = pointers.try_emplace(pointerId);
    if (fresh) {
        it->second.position = screen;
        it->second.frameStartPosition = screen;
    }
    return it->second;
}

}  // namespace

void InputDriver::Observe(PointerCall::Kind kind, glm::vec2 screen, int pointerId) {
    if (observer_ != nullptr)
        observer_->OnPointerCall(PointerCall{kind, screen, pointerId});
}

// Goes through the public calls, so a registered observer sees applied calls too.
void InputDriver::Apply(const PointerCall& call) {
    switch (call.kind) {
        case PointerCall::Kind::Press:
            Press(call.screen, call.pointerId);
            break;
        case PointerCall::Kind::Move:
            Move(call.screen, call.pointerId);
            break;
        case PointerCall::Kind::Release:
            Release(call.screen, call.pointerId);
            break;
    }
}

void InputDriver::Press(glm::vec2 screen, int pointerId) {
    Observe(PointerCall::Kind::Press, screen, pointerId);
    Pointer& p = PointerAt(pointers_, pointerId, screen);
    if (p.pressed) {
        // Press was already observed, so the unobserved move keeps one call from being reported
        // twice.
        MoveUnobserved(screen, pointerId);
        return;
    }
    p.pressed = true;
    p.position = screen;
    p.pressPending = true;
    world().GetSystem<UIEventSystem>().PointerDown(screen, pointerId);
    onPress.Invoke(screen, pointerId);
}

void InputDriver::Move(glm::vec2 screen, int pointerId) {
    Observe(PointerCall::Kind::Move, screen, pointerId);
    MoveUnobserved(screen, pointerId);
}

void InputDriver::MoveUnobserved(glm::vec2 screen, int pointerId) {
    Pointer& p = PointerAt(pointers_, pointerId, screen);
    p.position = screen;
    world().GetSystem<UIEventSystem>().PointerMove(screen, pointerId);
    onMove.Invoke(screen, pointerId);
}

void InputDriver::Release(glm::vec2 screen, int pointerId) {
    Observe(PointerCall::Kind::Release, screen, pointerId);
    Pointer& p = PointerAt(pointers_, pointerId, screen);
    p.position = screen;
    // The position is already updated, but without a held press neither the UI nor onRelease hears
    // of it.
    if (!p.pressed)
        return;
    p.pressed = false;
    // pressPending is left alone: a press and release between two frames make both edge flags true
    // in the next frame, while IsPressed is already false.
    p.releasePending = true;
    world().GetSystem<UIEventSystem>().PointerUp(screen, pointerId);
    onRelease.Invoke(screen, pointerId);
}

void InputDriver::BeginFrame() {
    for (auto& [id, p] : pointers_) {
        p.pressedThisFrame = p.pressPending;
        p.releasedThisFrame = p.releasePending;
        p.pressPending = p.releasePending = false;
        // Moving from x = 100 to 130 between two BeginFrame calls gives 30; with no further move
        // the next frame gives 0.
        p.frameDelta = p.position - p.frameStartPosition;
        p.frameStartPosition = p.position;
    }
}

const InputDriver::Pointer* InputDriver::Find(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool InputDriver::IsPressed(int pointerId) const {
    const Pointer* p = Find(pointerId);
    return p != nullptr && p->pressed;
}

// An id never seen yields (0, 0), the same value as a pointer at the origin.
glm::vec2 InputDriver::Position(int pointerId) const {
    const Pointer* p = Find(pointerId);
    return p != nullptr ? p->position : glm::vec2(0.0f);
}

bool InputDriver::PressedThisFrame(int pointerId) const {
    const Pointer* p = Find(pointerId);
    return p != nullptr && p->pressedThisFrame;
}

bool InputDriver::ReleasedThisFrame(int pointerId) const {
    const Pointer* p = Find(pointerId);
    return p != nullptr && p->releasedThisFrame;
}

glm::vec2 InputDriver::FrameDelta(int pointerId) const {
    const Pointer* p = Find(pointerId);
    return p != nullptr ? p->frameDelta : glm::vec2(0.0f);
}

int InputDriver::PressedCount() const {
    // Released pointers keep their entries, so the map's size would overcount.
    return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(),
                                          [](const auto& kv) { return kv.second.pressed; }));
}

void Tap(World& world, glm::vec2 pos, int pointerId, float frameSeconds) {
    InputDriver& input = world.GetSystem<InputDriver>();
    input.Press(pos, pointerId);
    // Ticking before the release puts the two edges in separate frames.
    world.Tick(frameSeconds);
    input.Release(pos, pointerId);
    world.Tick(frameSeconds);
}

void Drag(World& world, glm::vec2 from, glm::vec2 to, int steps, int pointerId,
          float frameSeconds) {
    InputDriver& input = world.GetSystem<InputDriver>();
    // Keeps the division below from dividing by zero.
    steps = std::max(steps, 1);
    input.Press(from, pointerId);
    world.Tick(frameSeconds);
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps t runs 0.25, 0.5, 0.75, 1, so the last move reaches the end point before
        // the release.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.Move(from + (to - from) * t, pointerId);
        world.Tick(frameSeconds);
    }
    input.Release(to, pointerId);
    world.Tick(frameSeconds);
}

}  // namespace engine
