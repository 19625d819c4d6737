/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into WindowEvents in
 * drawable pixels. SDL is reached through a table of function pointers filled once per process,
 * and nothing else here may call it directly. Open works in a fixed order: load SDL, start video,
 * set GL attributes, make the window, make the context, then set vsync. Once Impl exists, its
 * destructor undoes whatever part of this was done.
 */
#include "engine/render/GameWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>

#include <chrono>

#include "engine/platform/RendererThreads.h"

namespace engine {

namespace {

// One list drives both the pointer members of SdlLibrary and their lookup in LoadSdl. An SDL
// function used in this code must be named here, or the table has no member for it.
#define RAGMERGE_SDL_FUNCTIONS(X) \
    X(SDL_CreateWindow)           \
    X(SDL_DestroyWindow)          \
    X(SDL_GL_CreateContext)       \
    X(SDL_GL_DeleteContext)       \
    X(SDL_GL_GetDrawableSize)     \
    X(SDL_GL_MakeCurrent)         \
    X(SDL_GL_SetAttribute)        \
    X(SDL_GL_SetSwapInterval)     \
    X(SDL_GL_SwapWindow)          \
    X(SDL_GetCurrentVideoDriver)  \
    X(SDL_GetDesktopDisplayMode)  \
    X(SDL_GetError)               \
    X(SDL_GetWindowSize)          \
    X(SDL_InitSubSystem)          \
    X(SDL_PollEvent)              \
    X(SDL_QuitSubSystem)          \
    X(SDL_SetHint)

// SDL is loaded when a window is first opened, not linked: its libraries (X11, Wayland, the
// sound servers, some fifty) would otherwise be mapped into every run, headless ones too, and
// every library loaded later (the GL driver and its compiler) would look its symbols up past
// theirs.
struct SdlLibrary {
#define RAGMERGE_SDL_POINTER(name) decltype(&::name) name = nullptr;
    RAGMERGE_SDL_FUNCTIONS(RAGMERGE_SDL_POINTER)
#undef RAGMERGE_SDL_POINTER
    std::string error;  // why it could not be loaded; empty when it was
};

SdlLibrary LoadSdl() {
    SdlLibrary sdl;
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call, and RTLD_LOCAL keeps
    // SDL's names out of the lookups of libraries loaded afterwards.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        sdl.error = std::string("cannot load SDL2: ") + (why != nullptr ? why : "not found");
        return sdl;
    }
// The first missing function is the one reported; the lookups after it still run. Open refuses to
// go on when the error is set, so a null pointer in the table is not called.
#define RAGMERGE_SDL_RESOLVE(name)                                         \
    sdl.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    if (sdl.name == nullptr && sdl.error.empty())                          \
        sdl.error = "SDL2 has no " #name;
    RAGMERGE_SDL_FUNCTIONS(RAGMERGE_SDL_RESOLVE)
#undef RAGMERGE_SDL_RESOLVE
    return sdl;
}

// Loaded once, kept for the life of the process.
const SdlLibrary& Sdl() {
    static const SdlLibrary sdl = LoadSdl();
    return sdl;
}

}  // namespace

// Must be created only after SDL_InitSubSystem has succeeded, because the destructor gives back
// that one start. The context goes before the window it was made for, and the video subsystem goes
// last.
struct GameWindow::Impl {
    const SdlLibrary& sdl = Sdl();
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Impl() {
        if (context != nullptr)
            sdl.SDL_GL_DeleteContext(context);
        if (window != nullptr)
            sdl.SDL_DestroyWindow(window);
        sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    const SdlLibrary& sdl = Sdl();
    if (!sdl.error.empty()) {
        error = sdl.error;
        return nullptr;
    }
    // Touches arrive as touch events; SDL's mouse copies of them would double every press.
    sdl.SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    sdl.SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + sdl.SDL_GetError();
        return nullptr;
    }
    // SDL falls back to drivers that show nothing; that is no display, so the caller runs
    // headless instead.
    const char* driver = sdl.SDL_GetCurrentVideoDriver();
    // A missing driver name becomes an empty string and counts as no display.
    std::string name = driver != nullptr ? driver : "";
    if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") {
        // No Impl exists yet to stop the video subsystem, so this return has to do it by hand.
        sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display";
        return nullptr;
    }
    LimitSoftwareRendererThreads();
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->impl_ = std::make_unique<Impl>();
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl.SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl.SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    glm::ivec2 size = options.size;
    int position = SDL_WINDOWPOS_CENTERED;
    SDL_DisplayMode desktop{};
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Without a window manager nobody resizes the window to the screen, yet SDL then reports
        // the screen's size as the drawable's: made at the screen's size, the window is that big.
        if (sdl.SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            size = {desktop.w, desktop.h};
            position = 0;
        }
    }
    w->impl_->window =
        sdl.SDL_CreateWindow(options.title.c_str(), position, position, size.x, size.y, flags);
    if (w->impl_->window == nullptr) {
        error = std::string("cannot open a window: ") + sdl.SDL_GetError();
        return nullptr;
    }
    w->impl_->context = sdl.SDL_GL_CreateContext(w->impl_->window);
    if (w->impl_->context == nullptr) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + sdl.SDL_GetError();
        return nullptr;
    }
    // The swap interval belongs to the current context, so the context is made current first. A
    // display that refuses vsync does not make Open fail.
    sdl.SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    // Adaptive vsync where offered, else plain vsync.
    if (options.vsync && sdl.SDL_GL_SetSwapInterval(-1) != 0)
        sdl.SDL_GL_SetSwapInterval(1);
    if (!options.vsync)
        sdl.SDL_GL_SetSwapInterval(0);
    return w;
}

// Defined here, where Impl is a complete type, as unique_ptr needs it to be for deletion.
GameWindow::~GameWindow() = default;

// On a high-DPI screen this can be larger than the window size in SDL's units; viewports and
// pointer positions use this one.
glm::ivec2 GameWindow::drawableSize() const {
    const SdlLibrary& sdl = impl_->sdl;
    int w = 0, h = 0;
    sdl.SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

// Scales window units to drawable pixels and turns y upwards. In a 540 by 960 window with a 1080
// by 1920 drawable, (100, 200) becomes (200, 1520). A window side of zero uses a scale of 1
// instead of dividing by it.
glm::vec2 GameWindow::ToDrawable(float windowX, float windowY) const {
    const SdlLibrary& sdl = impl_->sdl;
    int ww = 1, wh = 1;
    sdl.SDL_GetWindowSize(impl_->window, &ww, &wh);
    glm::vec2 d(drawableSize());
    float sx = ww > 0 ? d.x / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? d.y / static_cast<float>(wh) : 1.0f;
    return {windowX * sx, d.y - windowY * sy};
}

// Empties SDL's queue and appends to `out` without clearing it, so the caller decides when old
// events go.
void GameWindow::PollEvents(std::vector<WindowEvent>& out) {
    const SdlLibrary& sdl = impl_->sdl;
    SDL_Event e;
    glm::vec2 drawable(drawableSize());
    while (sdl.SDL_PollEvent(&e) != 0) {
        WindowEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = WindowEvent::Type::Quit;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for resizes by the user and by the program alike. The event
                // carries no size; the receiver asks drawableSize.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    ev.type = WindowEvent::Type::Resized;
                    out.push_back(ev);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Only the left button acts as a pointer. The touch check backs up the hints set
                // in Open, so a touch is not reported a second time as a mouse.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::PointerDown
                                                        : WindowEvent::Type::PointerUp;
                ev.position =
                    ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                out.push_back(ev);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID)
                    break;
                ev.type = WindowEvent::Type::PointerMove;
                ev.position =
                    ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                out.push_back(ev);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                ev.type = e.type == SDL_FINGERDOWN ? WindowEvent::Type::PointerDown
                          : e.type == SDL_FINGERUP ? WindowEvent::Type::PointerUp
                                                   : WindowEvent::Type::PointerMove;
                // Touch positions are fractions of the window.
                ev.position = {e.tfinger.x * drawable.x, (1.0f - e.tfinger.y) * drawable.y};
                // The mask keeps 30 bits, which fit an int, and adding 1 keeps touches away from
                // 0, the mouse's id.
                ev.pointerId = 1 + static_cast<int>(e.tfinger.fingerId & 0x3FFFFFFF);
                out.push_back(ev);
                break;
            case SDL_KEYDOWN:
                // A held key makes SDL repeat the event; one press is reported once.
                if (e.key.repeat != 0)
                    break;
                ev.type = WindowEvent::Type::KeyDown;
                ev.key = e.key.keysym.sym == SDLK_F3       ? WindowEvent::Key::F3
                         : e.key.keysym.sym == SDLK_F9     ? WindowEvent::Key::F9
                         : e.key.keysym.sym == SDLK_F12    ? WindowEvent::Key::F12
                         : e.key.keysym.sym == SDLK_ESCAPE ? WindowEvent::Key::Escape
                                                           : WindowEvent::Key::Other;
                out.push_back(ev);
                break;
            default:
                break;
        }
    }
}

void GameWindow::BindFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Asked anew at each call, so the viewport follows a resized window.
    glm::ivec2 d = drawableSize();
    glViewport(0, 0, d.x, d.y);
}

void GameWindow::Swap() {
    const SdlLibrary& sdl = impl_->sdl;
    sdl.SDL_GL_SwapWindow(impl_->window);
}

double GameWindow::Now() {
    // The clock's starting point is arbitrary, so only differences between two calls mean
    // anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace engine
