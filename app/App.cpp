#include "app/App.h"

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "app/RunSettings.h"
#include "app/RunSummary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/QuietStderr.h"
#include "engine/render/GameWindow.h"
#include "engine/render/GlDevice.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenStart.h"
#include "engine/render/Renderer.h"
#include "game/core/BattleSpeedSettings.h"
#include "game/core/LevelManager.h"
#include "game/core/SoundHolder.h"
#include "game/core/SoundSettings.h"
#include "game/tools/Autoplayer.h"
#include "game/tools/FPSCounter.h"
#include "game/ui/UIBackKey.h"
#include "game/ui/UIBattleControls.h"

namespace ragmerge {

namespace {

constexpr const char* kMainScene = "scenes/main.json";
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

// The last frame of a headless run, compressed and written on a thread of its own while the
// world and the GL driver are taken down (each costs about as long as the other).
class ScreenshotWriter {
public:
    ScreenshotWriter() = default;
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;
    ~ScreenshotWriter() { Finish(); }

    // Reads the bound framebuffer now; the file is written meanwhile.
    void Start(const std::filesystem::path& file, glm::ivec2 size) {
        Finish();
        engine::GlDevice::ReadPixels(size, pixels_);
        ok_ = true;
        thread_ = std::thread(
            [this, file, size] { ok_ = engine::WritePng(file.string(), size, pixels_, error_); });
    }
    // Waits for the file; false, with the reason on standard error, when it was not written.
    bool Finish() {
        if (!thread_.joinable())
            return true;
        thread_.join();
        if (!ok_)
            std::cerr << "ragmerge: " << error_ << "\n";
        return ok_;
    }

private:
    std::thread thread_;
    std::vector<std::uint8_t> pixels_;
    std::string error_;
    bool ok_ = true;
};

bool SaveScreenshot(const std::filesystem::path& file, glm::ivec2 size) {
    ScreenshotWriter writer;
    writer.Start(file, size);
    return writer.Finish();
}

std::optional<glm::ivec2> RequestedSize(const engine::AppOptions& options) {
    if (!options.size)
        return std::nullopt;
    return glm::ivec2(options.size->first, options.size->second);
}

// True when the next tick of `world` reaches `end` in game time. The tick's step is fixed by the
// time scale before it runs, so the last frame is known in advance even in slow motion.
bool NextTickReaches(const engine::World& world, double end) {
    const engine::Time& time = world.time();
    const float unscaled = std::clamp(kHeadlessFrameSeconds, 0.0f, time.maximumDeltaTime);
    const float step = unscaled * time.EffectiveScale();
    return time.timeExact + static_cast<double>(step) >= end;
}

// --pause-at: opens the battle's pause once the game time has come and a battle runs.
struct PauseAt {
    std::optional<double> at;
    bool asked = false;
    int frames = -1;  // frames run since the game paused; -1 before

    void Check(const engine::World& world) {
        UIBattleControls* controls = UIBattleControls::Default();
        if (!at || frames >= 0 || controls == nullptr)
            return;
        if (asked && controls->Paused()) {
            frames = 0;
            return;
        }
        if (asked || world.time().timeExact < *at || !controls->InBattle())
            return;
        // Before the fighters are released, the pause waits for them.
        controls->SetPaused(true);
        asked = true;
        if (controls->Paused())
            frames = 0;
    }
    // A paused headless run would never reach its game time: it ends a few frames on instead.
    bool LastFrame() const { return frames >= 0 && frames + 1 >= engine::kPausedFramesShown; }
    bool Over() const { return frames >= engine::kPausedFramesShown; }
};

// Runs the frames of a headless run. Only the last frame is ever seen, so only it is drawn (into
// the offscreen context, for the screenshot).
int RunHeadless(const engine::AppOptions& options, engine::World& world,
                engine::OffscreenContext* offscreen, engine::GlDevice* device,
                ScreenshotWriter& screenshot, const std::function<void()>& beforeFrame) {
    auto& renderer = world.GetSystem<engine::Renderer>();
    auto tick = [&](bool last) {
        renderer.SetDevice(last ? device : nullptr);
        if (last && offscreen != nullptr)
            offscreen->Bind();
        beforeFrame();
        world.Tick(kHeadlessFrameSeconds);
    };
    PauseAt pause{options.pauseAt};
    auto pausedTick = [&](bool last) {
        pause.Check(world);
        tick(last || pause.LastFrame());
        if (pause.frames >= 0)
            ++pause.frames;
    };
    if (options.seconds) {
        const double end = world.time().timeExact + *options.seconds - 1e-6;
        int guard = 0;
        while (world.time().timeExact < end && !pause.Over() && guard++ < 10'000'000)
            pausedTick(NextTickReaches(world, end));
    } else {
        int frames = options.frames.value_or(engine::kDefaultHeadlessFrames);
        for (int i = 0; i < frames && !pause.Over(); ++i) pausedTick(i + 1 == frames);
    }
    renderer.SetDevice(nullptr);
    if (options.screenshot && offscreen != nullptr)
        screenshot.Start(*options.screenshot, offscreen->size());
    return 0;
}

int RunWindowed(const engine::AppOptions& options, const std::filesystem::path& dataDir,
                engine::World& world, engine::GameWindow& window, engine::GlDevice& device,
                const std::function<void()>& beforeFrame) {
    auto& renderer = world.GetSystem<engine::Renderer>();
    auto& input = world.GetSystem<engine::InputDriver>();
    renderer.SetDevice(&device);
    std::vector<engine::WindowEvent> events;
    auto* counter = world.CreateGameObject("FrameCounter")->AddComponent<FPSCounter>();
    bool running = true, overlay = false, screenshotKey = false;
    int screenshotCount = 0;
    double last = engine::GameWindow::Now();
    // Like a headless run, --seconds counts game time.
    const double end = world.time().timeExact + options.seconds.value_or(0.0) - 1e-6;
    double frameTimeAverage = 1.0 / 60.0;
    int frames = 0;
    // Frame time past the first frames (shader variants, first uploads), for the summary.
    constexpr int kSettleFrames = 30;
    double measuredSeconds = 0.0, worstFrame = 0.0;
    int measuredFrames = 0;
    PauseAt pause{options.pauseAt};
    while (running) {
        events.clear();
        window.PollEvents(events);
        for (const engine::WindowEvent& e : events) {
            switch (e.type) {
                case engine::WindowEvent::Type::Quit:
                    running = false;
                    break;
                case engine::WindowEvent::Type::Resized:
                    world.SetScreenSize(window.drawableSize());
                    break;
                case engine::WindowEvent::Type::PointerDown:
                    input.Press(e.position, e.pointerId);
                    break;
                case engine::WindowEvent::Type::PointerMove:
                    input.Move(e.position, e.pointerId);
                    break;
                case engine::WindowEvent::Type::PointerUp:
                    input.Release(e.position, e.pointerId);
                    break;
                case engine::WindowEvent::Type::KeyDown:
                    if (e.key == engine::WindowEvent::Key::F3)
                        overlay = !overlay;
                    if (e.key == engine::WindowEvent::Key::F12)
                        screenshotKey = true;
                    // Back: the game answers it; a scene without a back key quits.
                    if (e.key == engine::WindowEvent::Key::Escape && !UIBackKey::Press())
                        running = false;
                    break;
            }
        }
        if (!running || UIBackKey::QuitWanted())
            break;
        double now = engine::GameWindow::Now();
        float delta = static_cast<float>(now - last);
        last = now;
        frameTimeAverage += (delta - frameTimeAverage) * 0.05;
        if (frames > kSettleFrames) {
            measuredSeconds += delta;
            worstFrame = std::max(worstFrame, static_cast<double>(delta));
            ++measuredFrames;
        }
        if (overlay) {
            char text[96];
            // The count of frames drawn in the last second once there is one.
            const double fps = counter->Shown() >= 0  ? counter->Shown()
                               : frameTimeAverage > 0 ? 1.0 / frameTimeAverage
                                                      : 0.0;
            std::snprintf(text, sizeof text, "%.2f ms  %.0f fps", frameTimeAverage * 1000.0, fps);
            device.SetOverlayText(text);
        } else {
            device.SetOverlayText("");
        }
        world.SetScreenSize(window.drawableSize());
        window.BindFramebuffer();
        pause.Check(world);
        beforeFrame();
        world.Tick(delta);
        ++frames;
        bool done = (options.frames && frames >= *options.frames) ||
                    (options.seconds && world.time().timeExact >= end);
        if (screenshotKey) {
            screenshotKey = false;
            std::filesystem::path file =
                dataDir / ("screenshot-" + std::to_string(++screenshotCount) + ".png");
            if (SaveScreenshot(file, window.drawableSize()))
                std::cout << "ragmerge: screenshot " << file.string() << "\n";
        }
        if (done && options.screenshot &&
            !SaveScreenshot(*options.screenshot, window.drawableSize())) {
            window.Swap();
            return 1;
        }
        window.Swap();
        if (done)
            break;
    }
    renderer.SetDevice(nullptr);
    world.GetSystem<engine::AudioSystem>().SetDevice(nullptr);
    if (measuredFrames > 0)
        std::printf("ragmerge: frame time %.1f ms mean, %.1f ms worst over %d frames\n",
                    measuredSeconds * 1000.0 / measuredFrames, worstFrame * 1000.0, measuredFrames);
    return 0;
}

// Game time at which the scripted level list was first finished; negative until then.
struct ListProgress {
    double doneAt = -1.0;

    void Watch(const engine::World& world) {
        const LevelManager* levels = LevelManager::Default();
        if (doneAt < 0.0 && levels != nullptr && !levels->Levels.empty() &&
            levels->CurrentLevelCount() > static_cast<int>(levels->Levels.size()))
            doneAt = world.time().timeExact;
    }
};

// What the run did, one named count a line.
RunSummary Summary(const engine::World& world, const Autoplayer* player, const ListProgress& list) {
    RunSummary summary;
    summary.Count(world.time().frameCount, "frame", "frames");
    summary.Seconds(world.time().timeExact, "of game time");
    if (player != nullptr) {
        summary.Count(player->purchases(), "fighter bought", "fighters bought");
        summary.Count(player->merges(), "merge", "merges");
        summary.Count(player->battlesStarted(), "battle started", "battles started");
        summary.Count(player->resultsPressed(), "result screen closed", "result screens closed");
        summary.Count(player->levelsCompleted(), "level completed", "levels completed");
        summary.Count(player->moneyEarned(), "coin earned", "coins earned");
        if (const LevelManager* levels = LevelManager::Default()) {
            summary.Text("level " + std::to_string(levels->CurrentLevelCount()) + " reached");
            if (list.doneAt >= 0.0)
                summary.Seconds(list.doneAt, "of game time to finish the level list");
        }
    }
    return summary;
}

}  // namespace

int RunApp(const engine::AppOptions& options) {
    if (!options.verbose)
        engine::QuietStderr::QuietLibraryLogs();
    // A headless screenshot's GL comes up while the saves open and the content loads.
    std::optional<engine::OffscreenStart> offscreenStart;
    if (options.headless && options.screenshot)
        offscreenStart.emplace(RequestedSize(options).value_or(kDefaultScreenSize),
                               !options.verbose);
    auto report = [&offscreenStart](const std::string& line) {
        if (offscreenStart)
            offscreenStart->Wait();
        std::cerr << "ragmerge: " << line << "\n";
    };
    std::string error;
    std::filesystem::path dataDir = engine::ResolveDataDirectory(options.dataDir);
    if (!engine::EnsureWritableDirectory(dataDir, &error)) {
        report(error);
        return 1;
    }
    // Two games on one directory would interleave their saves.
    std::unique_ptr<engine::InstanceLock> lock = engine::InstanceLock::Acquire(dataDir, &error);
    if (!lock) {
        report(error);
        return 1;
    }
    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::Open(dataDir, &error);
    if (!prefs) {
        report(error);
        return 1;
    }
    engine::PlayerPrefs::SetCurrent(prefs.get());
    std::unique_ptr<engine::FileAnalyticsSink> analytics =
        engine::FileAnalyticsSink::Open(dataDir, &error);
    if (!analytics) {
        report(error);
        engine::PlayerPrefs::SetCurrent(nullptr);
        return 1;
    }
    engine::Analytics::SetSink(analytics.get());
    // A run can be long: a screenshot that could not be saved is reported before it, not after.
    if (options.screenshot && !engine::CheckFileWritable(*options.screenshot, &error)) {
        report("cannot save the screenshot: " + error);
        engine::Analytics::SetSink(nullptr);
        engine::PlayerPrefs::SetCurrent(nullptr);
        return 1;
    }

    // The window, or else (headless, or no display) an offscreen context when a screenshot is
    // wanted. GL objects must go before their context, so the order of these matters.
    std::unique_ptr<engine::GameWindow> window;
    std::unique_ptr<engine::OffscreenContext> offscreen;
    std::unique_ptr<engine::GlDevice> device;
    std::unique_ptr<engine::OpenAlDevice> sound;
    ScreenshotWriter screenshot;
    int status = 0;
    if (!options.headless) {
        engine::WindowOptions wo;
        wo.size = RequestedSize(options).value_or(kDefaultScreenSize);
        wo.fullscreen = options.fullscreen;
        {
            engine::QuietStderr quiet(!options.verbose);
            window = engine::GameWindow::Open(wo, error);
        }
        if (!window)
            std::cerr << "ragmerge: " << error << "; running headless\n";
    }
    if (!window && options.screenshot && !offscreenStart) {
        {
            engine::QuietStderr quiet(!options.verbose);
            offscreen = engine::OffscreenContext::Create(
                RequestedSize(options).value_or(kDefaultScreenSize), error);
        }
        if (!offscreen) {
            std::cerr << "ragmerge: cannot draw the screenshot offscreen: " << error << "\n";
            status = 1;
        }
    }
    if (status == 0 && (window || offscreen) && !offscreenStart) {
        {
            engine::QuietStderr quiet(!options.verbose);
            device = engine::GlDevice::Create(error);
        }
        if (!device) {
            std::cerr << "ragmerge: " << error << "\n";
            status = 1;
        }
    }
    if (status == 0 && window) {
        {
            engine::QuietStderr quiet(!options.verbose);
            sound = engine::OpenAlDevice::Open(error);
        }
        if (!sound)
            std::cerr << "ragmerge: " << error << "; running without sound\n";
        // Sounds decode on a background thread while the scene loads, not on first play.
        engine::AudioClip::SetDecodeAhead(sound != nullptr);
    }

    if (status == 0) {
        engine::WorldSettings settings;
        settings.contentDir = options.contentDir.value_or("content");
        settings.seed = options.seed.value_or(1);
        if (window)
            settings.screenSize = window->drawableSize();
        else if (offscreen)
            settings.screenSize = offscreen->size();
        else
            settings.screenSize = RequestedSize(options).value_or(kDefaultScreenSize);
        engine::World world(settings);
        world.SetScreenSize(settings.screenSize);
        // Analytics lines carry the game time too, which two runs of one seed share.
        analytics->SetGameClock([&world] { return world.time().timeExact; });
        if (sound)
            world.GetSystem<engine::AudioSystem>().SetDevice(sound.get());
        // Nothing reads the null device's list of plays here; unrecorded, it stays empty.
        world.GetSystem<engine::AudioSystem>().nullDevice().SetRecording(false);
        SoundSettings::SetSessionMute(options.mute);
        // Scripted and headless runs play at x1 unless asked, whatever the player chose.
        if (options.speed)
            BattleSpeedSettings::SetSessionSpeed(options.speed);
        else if (options.autoplay || !window)
            BattleSpeedSettings::SetSessionSpeed(BattleSpeedSettings::kNormal);
        else
            BattleSpeedSettings::SetSessionSpeed(std::nullopt);
        std::unique_ptr<Autoplayer> player;
        ListProgress list;
        const std::function<void()> beforeFrame = [&player, &list, &world] {
            if (player)
                player->BeforeFrame();
            list.Watch(world);
        };
        const std::string scene = options.scene ? "scenes/" + *options.scene + ".json" : kMainScene;
        std::string loadError;
        if (!ApplyRunSettings(world, options.settings, error)) {
            loadError = error;
            status = 2;
        } else if (!std::filesystem::is_regular_file(settings.contentDir / scene)) {
            loadError = "--scene " + *options.scene + ": no scene " + scene + " in " +
                        settings.contentDir.string();
            status = 2;
        } else if (!engine::LoadScene(world, scene, error)) {
            loadError = "bad content: " + error;
            status = 1;
        }
        // A context or device that could not be made is the first thing wrong, as when they
        // are made before the content.
        if (offscreenStart && !offscreenStart->Take(offscreen, device, error)) {
            loadError = error;
            status = 1;
        }
        if (status != 0) {
            std::cerr << "ragmerge: " << loadError << "\n";
        } else {
            if (options.autoplay)
                player = std::make_unique<Autoplayer>(world);
            if (window) {
                status = RunWindowed(options, dataDir, world, *window, *device, beforeFrame);
            } else {
                // Headless: a fixed real delta keeps runs with one seed identical.
                status = RunHeadless(options, world, offscreen.get(), device.get(), screenshot,
                                     beforeFrame);
            }
            std::cout << Summary(world, player.get(), list).Line() << "\n";
            if ((!window || player) && SoundHolder::Default() != nullptr)
                std::cout << "ragmerge: sounds: " << SoundHolder::Default()->StartedSummary()
                          << "\n";
        }
        world.GetSystem<engine::Renderer>().SetDevice(nullptr);
        world.GetSystem<engine::AudioSystem>().SetDevice(nullptr);
        analytics->SetGameClock({});
        BattleSpeedSettings::SetSessionSpeed(std::nullopt);
    }
    device.reset();
    sound.reset();
    offscreen.reset();
    window.reset();
    offscreenStart.reset();
    if (!screenshot.Finish())
        status = 1;
    engine::Analytics::SetSink(nullptr);
    engine::PlayerPrefs::SetCurrent(nullptr);
    return status;
}

}  // namespace ragmerge
