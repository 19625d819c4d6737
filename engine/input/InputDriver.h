#pragma once

#include <map>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World;

// One call made on the input driver, as it was made: what a replay feeds back.
struct PointerCall {
    enum class Kind { Press, Move, Release } kind = Kind::Press;
    glm::vec2 screen{0.0f};
    int pointerId = 0;
};

// Sees every call on the input driver before it acts (a replay's recorder).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void OnPointerCall(const PointerCall& call) = 0;
};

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
    // The same as the matching call above.
    void Apply(const PointerCall& call);

    // At most one; null stops observing. The observer must outlive its registration.
    void SetObserver(InputObserver* observer) { observer_ = observer; }
    InputObserver* observer() const { return observer_; }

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
    void Observe(PointerCall::Kind kind, glm::vec2 screen, int pointerId);
    void MoveUnobserved(glm::vec2 screen, int pointerId);

    std::map<int, Pointer> pointers_;
    InputObserver* observer_ = nullptr;
};

// Press at pos, one frame, release, one frame.
void Tap(World& world, glm::vec2 pos, int pointerId = 0, float frameSeconds = 1.0f / 60.0f);
// Press at `from`, one frame; `steps` moves evenly to `to`, each followed by a frame; release at
// `to`, one frame. steps below 1 count as 1.
void Drag(World& world, glm::vec2 from, glm::vec2 to, int steps, int pointerId = 0,
          float frameSeconds = 1.0f / 60.0f);

}  // namespace engine
