// The browser build's window: the page's canvas with a WebGL 2 context, the page's touch and
// mouse events as the engine's pointer, and frames paced by the browser's animation frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <deque>
#include <string_view>

#include "engine/render/GameWindow.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// Suspends the program until the browser's next animation frame (Asyncify), so the game's own
// loop runs one frame per display refresh and the page stays responsive in between.
// clang-format off
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
    if (Module.ragmergeFrameShown) Module.ragmergeFrameShown();
    await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});
// clang-format on

// The drawing buffer follows the canvas's size on the page at the device pixel ratio.
glm::ivec2 FitCanvas() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int oldWidth = 0, oldHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &oldWidth, &oldHeight);
    if (oldWidth != width || oldHeight != height)
        emscripten_set_canvas_element_size(kCanvas, width, height);
    return {width, height};
}

// What the page's events leave for the next poll.
struct PageState {
    glm::ivec2 size{1};
    std::deque<WindowEvent> events;
    // The finger that drives the pointer; the others are ignored until it lifts. -1: none.
    long finger = -1;
    bool mouseDown = false;

    // Page coordinates of the canvas (CSS pixels from its top-left) to drawable pixels, y up.
    glm::vec2 ToDrawable(double x, double y) const {
        double cssWidth = 1.0, cssHeight = 1.0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        const double sx = cssWidth > 0.0 ? size.x / cssWidth : 1.0;
        const double sy = cssHeight > 0.0 ? size.y / cssHeight : 1.0;
        return {static_cast<float>(x * sx), static_cast<float>(size.y - y * sy)};
    }

    void Pointer(WindowEvent::Type type, double x, double y) {
        WindowEvent e;
        e.type = type;
        e.position = ToDrawable(x, y);
        e.pointerId = 0;
        events.push_back(e);
    }
};

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto* impl = static_cast<PageState*>(data);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged)
            continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (impl->finger != -1)
                continue;
            impl->finger = t.identifier;
            impl->Pointer(WindowEvent::Type::PointerDown, t.targetX, t.targetY);
        } else if (t.identifier == impl->finger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                impl->Pointer(WindowEvent::Type::PointerMove, t.targetX, t.targetY);
            } else {
                impl->Pointer(WindowEvent::Type::PointerUp, t.targetX, t.targetY);
                impl->finger = -1;
            }
        }
    }
    // Handled: no scrolling, zooming, text selection or the mouse events a browser copies.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto* impl = static_cast<PageState*>(data);
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE)
        return EM_FALSE;
    // The canvas covers the page, so its events are all the mouse does.
    const double x = event->targetX, y = event->targetY;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            impl->mouseDown = true;
            impl->Pointer(WindowEvent::Type::PointerDown, x, y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!impl->mouseDown)
                return EM_FALSE;
            impl->mouseDown = false;
            impl->Pointer(WindowEvent::Type::PointerUp, x, y);
            return EM_TRUE;
        default:
            impl->Pointer(WindowEvent::Type::PointerMove, x, y);
            return EM_FALSE;
    }
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void* data) {
    auto* impl = static_cast<PageState*>(data);
    // The frame-time overlay only: the browser keeps its own keys (Escape leaves full screen;
    // the back gesture navigates), and a page has no screenshot folder.
    if (event->repeat || std::string_view(event->key) != "F3")
        return EM_FALSE;
    WindowEvent e;
    e.type = WindowEvent::Type::KeyDown;
    e.key = WindowEvent::Key::F3;
    impl->events.push_back(e);
    return EM_TRUE;
}

// The page's touches, mouse and keys reach the game through `page`; off, they reach nobody.
void ListenToInput(void* page, bool on) {
    auto touch = on ? OnTouch : nullptr;
    auto mouse = on ? OnMouse : nullptr;
    emscripten_set_touchstart_callback(kCanvas, page, EM_TRUE, touch);
    emscripten_set_touchmove_callback(kCanvas, page, EM_TRUE, touch);
    emscripten_set_touchend_callback(kCanvas, page, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(kCanvas, page, EM_TRUE, touch);
    emscripten_set_mousedown_callback(kCanvas, page, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(kCanvas, page, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(kCanvas, page, EM_TRUE, mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_FALSE,
                                    on ? OnKey : nullptr);
}

}  // namespace

struct GameWindow::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    PageState page;
};

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions&, std::string& error) {
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->impl_ = std::make_unique<Impl>();
    PageState* page = &w->impl_->page;
    page->size = FitCanvas();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    w->impl_->context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (w->impl_->context <= 0) {
        error = "this browser offers no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(w->impl_->context);

    ListenToInput(page, true);
    return w;
}

GameWindow::~GameWindow() {
    if (!impl_)
        return;
    ListenToInput(nullptr, false);
    if (impl_->context > 0)
        emscripten_webgl_destroy_context(impl_->context);
}

glm::ivec2 GameWindow::drawableSize() const {
    return impl_->page.size;
}

glm::vec2 GameWindow::ToDrawable(float windowX, float windowY) const {
    return impl_->page.ToDrawable(windowX, windowY);
}

void GameWindow::PollEvents(std::vector<WindowEvent>& out) {
    // Resizes and rotation show as a changed size of the canvas on the page.
    const glm::ivec2 size = FitCanvas();
    if (size != impl_->page.size) {
        impl_->page.size = size;
        WindowEvent e;
        e.type = WindowEvent::Type::Resized;
        out.push_back(e);
    }
    for (WindowEvent& e : impl_->page.events) out.push_back(e);
    impl_->page.events.clear();
}

void GameWindow::BindFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, impl_->page.size.x, impl_->page.size.y);
}

void GameWindow::Swap() {
    // The browser shows what was drawn when control returns to it.
    WaitForAnimationFrame();
}

double GameWindow::Now() {
    return emscripten_get_now() / 1000.0;
}

}  // namespace engine
