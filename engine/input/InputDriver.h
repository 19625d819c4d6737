#pragma once

#include <map>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World;

// The one entry for pointer input: the window feeds it from mouse and touch, tests and the
// autoplay call it directly. Points are screen pixels, origin bottom-left, y up.
// Each call goes through the UI routing (UIEventSystem) at once, then raises the raw event.
// The polled state works like a mouse button: IsPressed and Position follow the calls at once;
// PressedThisFrame / ReleasedThisFrame are true during the one frame after the call (a call made
// inside a frame shows in the next one), and FrameDelta is the movement reported before that
// frame began.
// A second Press of a held pointer counts as a move; Release or Move of a pointer that is not
// held changes only its position.
class InputDriver : public WorldSystem {
public:
    explicit InputDriver(World& world) : WorldSystem(world) {}

    void Press(glm::vec2 screen, int pointerId = 0);
    void Move(glm::vec2 screen, int pointerId = 0);
    void Release(glm::vec2 screen, int pointerId = 0);

    bool IsPressed(int pointerId = 0) const;
    glm::vec2 Position(int pointerId = 0) const;
    bool PressedThisFrame(int pointerId = 0) const;
    bool ReleasedThisFrame(int pointerId = 0) const;
    glm::vec2 FrameDelta(int pointerId = 0) const;
    // Pointers held down now.
    int PressedCount() const;

    // Raw pointer events (after the UI routing): position, pointer id.
    Event<glm::vec2, int> onPress;
    Event<glm::vec2, int> onMove;
    Event<glm::vec2, int> onRelease;

    void BeginFrame() override;

private:
    struct Pointer {
        bool pressed = false;
        glm::vec2 position{0.0f};
        glm::vec2 frameStartPosition{0.0f};
        glm::vec2 frameDelta{0.0f};
        bool pressPending = false;
        bool releasePending = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
    };
    const Pointer* Find(int pointerId) const;

    std::map<int, Pointer> pointers_;
};

// Press at pos, one frame, release, one frame.
void Tap(World& world, glm::vec2 pos, int pointerId = 0, float frameSeconds = 1.0f / 60.0f);
// Press at `from`, one frame; `steps` moves evenly to `to`, each followed by a frame; release at
// `to`, one frame. steps below 1 count as 1.
void Drag(World& world, glm::vec2 from, glm::vec2 to, int steps, int pointerId = 0,
          float frameSeconds = 1.0f / 60.0f);

}  // namespace engine
