#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct WindowOptions {
    glm::ivec2 size{540, 960};
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Ragmerge";
};

// What happened in the window since the last poll. Pointer positions are drawable pixels with
// the origin at the bottom-left, y up; the mouse is pointer 0, touches are 1 and up.
struct WindowEvent {
    enum class Type { Quit, Resized, PointerDown, PointerMove, PointerUp, KeyDown };
    enum class Key { Other, F3, F9, F12, Escape };
    Type type = Type::Quit;
    glm::vec2 position{0.0f};
    int pointerId = 0;
    Key key = Key::Other;
};

// A resizable SDL window with an OpenGL 3.3 core context, current after Open.
class GameWindow {
public:
    // Null with `error` when there is no display or no suitable GL.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    glm::ivec2 drawableSize() const;
    void PollEvents(std::vector<WindowEvent>& out);
    // Binds the window's framebuffer for the next frame.
    void BindFramebuffer();
    void Swap();
    // Seconds on a monotonic clock.
    static double Now();

private:
    GameWindow() = default;
    glm::vec2 ToDrawable(float windowX, float windowY) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
