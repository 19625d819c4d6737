/*
 * Drives a windowed run frame by frame: events feed the game's input, the world ticks by the real
 * time elapsed, and screenshots are read after the tick and before the swap. A quit, the frame
 * count or the game clock ends the loop. Frame times are gathered along the way and printed when
 * the run ends with status 0.
 */
#include "app/WindowedRun.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/PauseAt.h"
#include "app/Screenshot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Renderer.h"
#include "game/ui/UIBackKey.h"

namespace ragmerge {

namespace {

// Frame time past the first frames (shader variants, first uploads), for the summary.
constexpr int kSettleFrames = 30;

// Keeps references to the caller's options, world, display parts and callback, so it must not
// outlive them. Frame is the whole loop body and is called until it answers false.
class WindowedRun {
public:
    WindowedRun(const AppOptions& options, const std::filesystem::path& dataDir,
                engine::World& world, Display& display, const std::function<void()>& beforeFrame,
                const SaveWatch& saves)
        : options_(options),
          dataDir_(dataDir),
          world_(world),
          window_(*display.window),
          device_(*display.device),
          beforeFrame_(beforeFrame),
          saves_(saves),
          input_(world.GetSystem<engine::InputDriver>()),
          last_(engine::GameWindow::Now()),
          // Like a headless run, --seconds counts game time.
          end_(world.time().timeExact + options.seconds.value_or(0.0) - 1e-6),
          pause_{options.pauseAt} {}

    // One frame: false once the run is over, with `status` its exit status.
    bool Frame(int& status) {
        HandleEvents();
        // Tested before the tick, so a quit ends the run without another frame and leaves status
        // as it was.
        if (!running_ || UIBackKey::QuitWanted())
            return false;
        // The first frame's delta runs from the construction of this object, later ones from the
        // frame before.
        const double now = engine::GameWindow::Now();
        const float delta = static_cast<float>(now - last_);
        last_ = now;
        Measure(delta);
        ShowOverlay();
        world_.SetScreenSize(window_.drawableSize());
        window_.BindFramebuffer();
        pause_.Check(world_);
        beforeFrame_();
        world_.Tick(delta);
        ++frames_;
        const bool done = (options_.frames && frames_ >= *options_.frames) ||
                          (options_.seconds && world_.time().timeExact >= end_);
        // The key press only sets a flag; the picture is read here because after Swap the back
        // buffer may no longer hold this frame.
        if (screenshotKey_) {
            screenshotKey_ = false;
            // The count is raised before use, so the first file of a run is screenshot-1.png.
            std::filesystem::path file =
                dataDir_ / ("screenshot-" + std::to_string(++screenshotCount_) + ".png");
            if (SaveScreenshot(file, window_.drawableSize()))
                std::cout << "ragmerge: screenshot " << file.string() << "\n";
        }
        // Taken on the frame that reaches --frames or --seconds. A quit returns earlier and writes
        // no such picture.
        if (done && options_.screenshot &&
            !SaveScreenshot(*options_.screenshot, window_.drawableSize()))
            status = 1;
        window_.Swap();
        return !done;
    }

    void PrintFrameTimes() const {
        // A run of 31 frames or fewer has measured nothing, and the mean would divide by zero.
        if (measuredFrames_ > 0)
            std::printf("ragmerge: frame time %.1f ms mean, %.1f ms worst over %d frames\n",
                        measuredSeconds_ * 1000.0 / measuredFrames_, worstFrame_ * 1000.0,
                        measuredFrames_);
    }

private:
    void HandleEvents() {
        // Clearing keeps the vector's capacity, so its storage is reused from frame to frame.
        events_.clear();
        window_.PollEvents(events_);
        for (const engine::WindowEvent& e : events_) {
            switch (e.type) {
                case engine::WindowEvent::Type::Quit:
                    running_ = false;
                    break;
                case engine::WindowEvent::Type::Resized:
                    world_.SetScreenSize(window_.drawableSize());
                    break;
                case engine::WindowEvent::Type::PointerDown:
                    input_.Press(e.position, e.pointerId);
                    break;
                case engine::WindowEvent::Type::PointerMove:
                    input_.Move(e.position, e.pointerId);
                    break;
                case engine::WindowEvent::Type::PointerUp:
                    input_.Release(e.position, e.pointerId);
                    break;
                case engine::WindowEvent::Type::KeyDown:
                    PressKey(e.key);
                    break;
            }
        }
    }

    void PressKey(engine::WindowEvent::Key key) {
        if (key == engine::WindowEvent::Key::F3)
            overlay_ = !overlay_;
        if (key == engine::WindowEvent::Key::F12)
            screenshotKey_ = true;
        // Back: the game answers it; a scene without a back key quits.
        if (key == engine::WindowEvent::Key::Escape && !UIBackKey::Press())
            running_ = false;
    }

    void Measure(float delta) {
        // Moves the average a twentieth of the way to the new time: from 16.7 ms, a frame of 36.7
        // ms brings it to 17.7 ms.
        frameTimeAverage_ += (delta - frameTimeAverage_) * 0.05;
        // frames_ counts the ticks already done, so the first delta measured is the one at the
        // start of the 32nd frame, when frames_ is 31.
        if (frames_ > kSettleFrames) {
            measuredSeconds_ += delta;
            worstFrame_ = std::max(worstFrame_, static_cast<double>(delta));
            ++measuredFrames_;
        }
    }

    // The frame times when asked (F3), and a failing save whether asked or not.
    void ShowOverlay() {
        std::string text = saves_.ScreenText();
        if (overlay_) {
            char times[96];
            // Both from the same real frame times: a count per second of game time disagreed
            // with them whenever the battle ran at x2 or in slow motion.
            const double fps = frameTimeAverage_ > 0 ? 1.0 / frameTimeAverage_ : 0.0;
            std::snprintf(times, sizeof times, "%.2f ms  %.0f fps", frameTimeAverage_ * 1000.0,
                          fps);
            text = text.empty() ? times : std::string(times) + "\n" + text;
        }
        device_.SetOverlayText(std::move(text));
    }

    const AppOptions& options_;
    const std::filesystem::path& dataDir_;
    engine::World& world_;
    engine::GameWindow& window_;
    engine::GlDevice& device_;
    const std::function<void()>& beforeFrame_;
    const SaveWatch& saves_;
    engine::InputDriver& input_;
    std::vector<engine::WindowEvent> events_;
    bool running_ = true, overlay_ = false, screenshotKey_ = false;
    int screenshotCount_ = 0;
    double last_;
    // World time at which --seconds is reached, less a microsecond so that a clock short by a
    // rounding error still ends the run: from 0 with --seconds 5 it is 4.999999. Without --seconds
    // it is not tested.
    const double end_;
    // Seeded with a 60 fps frame, so the overlay's average does not have to climb from zero.
    double frameTimeAverage_ = 1.0 / 60.0;
    int frames_ = 0;
    double measuredSeconds_ = 0.0, worstFrame_ = 0.0;
    int measuredFrames_ = 0;
    PauseAt pause_;
};

}  // namespace

int RunWindowed(const AppOptions& options, const std::filesystem::path& dataDir,
                engine::World& world, Display& display, const std::function<void()>& beforeFrame,
                const SaveWatch& saves) {
    auto& renderer = world.GetSystem<engine::Renderer>();
    renderer.SetDevice(display.device.get());
    int status = 0;
    {
        WindowedRun run(options, dataDir, world, display, beforeFrame, saves);
        while (run.Frame(status)) {
        }
        if (status != 0)
            return status;
        renderer.SetDevice(nullptr);
        world.GetSystem<engine::AudioSystem>().SetDevice(nullptr);
        run.PrintFrameTimes();
    }
    return status;
}

}  // namespace ragmerge
