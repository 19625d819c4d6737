#include "app/App.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/CommitLog.h"
#include "app/Display.h"
#include "app/HeadlessRun.h"
#include "app/RunSettings.h"
#include "app/RunSummary.h"
#include "app/SaveWatch.h"
#include "app/ScopeExit.h"
#include "app/Screenshot.h"
#include "app/WindowedRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/ContentPath.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/QuietStderr.h"
#include "engine/render/OffscreenStart.h"
#include "engine/render/Renderer.h"
#include "game/core/LevelManager.h"
#include "game/settings/BattleSpeedSettings.h"
#include "game/settings/SoundSettings.h"
#include "game/soundbank/SoundHolder.h"
#include "game/tools/Autoplayer.h"

namespace ragmerge {

namespace {

constexpr const char* kMainScene = "scenes/main.json";

// The run's saved state: its folder, held against a second game, the store and the analytics
// file in it.
struct Saves {
    std::filesystem::path dataDir;
    std::unique_ptr<engine::InstanceLock> lock;
    std::unique_ptr<engine::Prefs> prefs;
    std::unique_ptr<engine::FileAnalyticsSink> analytics;
    std::unique_ptr<CommitLog> commitLog;  // goes before the store it watches

    // False with `error` set when the folder cannot hold them.
    bool Open(const AppOptions& options, std::string& error) {
        dataDir = engine::ResolveDataDirectory(options.dataDir);
        if (!engine::EnsureWritableDirectory(dataDir, &error))
            return false;
        // Two games on one directory would interleave their saves.
        lock = engine::InstanceLock::Acquire(dataDir, &error);
        if (!lock)
            return false;
        prefs = engine::Prefs::Open(dataDir, &error);
        if (!prefs)
            return false;
        analytics = engine::FileAnalyticsSink::Open(dataDir, &error);
        if (!analytics)
            return false;
        bool logOpened = true;
        commitLog = CommitLog::FromEnvironment(*prefs, error, logOpened);
        return logOpened;
    }
};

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

// The battle speed of this run: scripted and headless runs play at x1 unless asked, whatever
// the player chose.
std::optional<int> SessionSpeed(const AppOptions& options, bool windowed) {
    if (options.speed)
        return options.speed;
    if (options.autoplay || !windowed)
        return BattleSpeedSettings::kNormal;
    return std::nullopt;
}

// Applies --set and loads the scene; answers the exit status, with `message` set when not 0.
int LoadContent(const AppOptions& options, engine::World& world,
                const std::filesystem::path& contentDir, std::string& message) {
    std::string error;
    const std::string scene = options.scene ? "scenes/" + *options.scene + ".json" : kMainScene;
    if (!ApplyRunSettings(world, options.settings, error)) {
        message = error;
        return 2;
    }
    // The scene goes through the checks every content file gets: no FIFO, folder or link out.
    std::string problem;
    if (!engine::ResolveContentFile(contentDir, scene, problem)) {
        if (!options.scene) {
            message = "bad content: " + scene + ": " + problem;
            return 1;
        }
        message = "--scene " + *options.scene + ": no scene " + scene + " in " +
                  contentDir.string() + " (" + problem + ")";
        return 2;
    }
    if (!engine::LoadScene(world, scene, error)) {
        message = "bad content: " + error;
        return 1;
    }
    return 0;
}

// Plays the loaded world to its end and prints the summary; answers the exit status.
int Play(const AppOptions& options, const Saves& saves, engine::World& world, Display& display,
         ScreenshotWriter& screenshot, const SaveWatch& watch) {
    std::unique_ptr<Autoplayer> player;
    if (options.autoplay)
        player = std::make_unique<Autoplayer>(world);
    ListProgress list;
    const std::function<void()> beforeFrame = [&player, &list, &world] {
        if (player)
            player->BeforeFrame();
        list.Watch(world);
    };
    const int status = display.window
                           ? RunWindowed(options, saves.dataDir, world, display, beforeFrame, watch)
                           : RunHeadless(options, world, display, screenshot, beforeFrame, watch);
    std::cout << Summary(world, player.get(), list).Line() << "\n";
    if (SoundHolder::Default() != nullptr)
        std::cout << "ragmerge: sounds: " << SoundHolder::Default()->StartedSummary() << "\n";
    return status;
}

// Builds the world on the display, loads the content and plays it; answers the exit status.
int RunWorld(const AppOptions& options, const Saves& saves, SaveWatch& watch, Display& display,
             std::optional<engine::OffscreenStart>& offscreenStart, ScreenshotWriter& screenshot) {
    engine::WorldSettings settings;
    settings.contentDir = options.contentDir.value_or("content");
    settings.seed = options.seed.value_or(1);
    settings.screenSize = display.ScreenSize(options);
    engine::World world(settings);
    world.SetScreenSize(settings.screenSize);
    auto& audio = world.GetSystem<engine::AudioSystem>();
    if (saves.commitLog)
        saves.commitLog->SetWorld(&world);
    const ScopeExit detach([&world, &audio, &saves] {
        if (saves.commitLog)
            saves.commitLog->SetWorld(nullptr);
        world.GetSystem<engine::Renderer>().SetDevice(nullptr);
        audio.SetDevice(nullptr);
        saves.analytics->SetGameClock({});
        BattleSpeedSettings::SetSessionSpeed(std::nullopt);
        SoundSettings::SetSessionMute(false);
    });
    // Everything a frame changed in saved state lands in one transaction before the frame is
    // shown: a purchase, a merge or a level completion is whole after a crash, or not there.
    world.SetFrameEndHook([&watch] { watch.Commit(); });
    // Analytics lines carry the game time too, which two runs of one seed share.
    saves.analytics->SetGameClock([&world] { return world.time().timeExact; });
    if (display.sound)
        audio.SetDevice(display.sound.get());
    // Nothing reads the null device's list of plays here; unrecorded, it stays empty.
    audio.nullDevice().SetRecording(false);
    SoundSettings::SetSessionMute(options.mute);
    BattleSpeedSettings::SetSessionSpeed(SessionSpeed(options, display.window != nullptr));

    std::string message;
    int status = LoadContent(options, world, settings.contentDir, message);
    // A context or device that could not be made is the first thing wrong, as when they are
    // made before the content.
    if (offscreenStart && !offscreenStart->Take(display.offscreen, display.device, message))
        status = 1;
    if (status != 0) {
        std::cerr << "ragmerge: " << message << "\n";
        return status;
    }
    return Play(options, saves, world, display, screenshot, watch);
}

}  // namespace

int RunApp(const AppOptions& options) {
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
    Saves saves;
    const bool opened = saves.Open(options, error);
    // The store and the analytics sink serve the whole process until the run is over.
    engine::PlayerPrefs::SetCurrent(saves.prefs.get());
    engine::Analytics::SetSink(saves.analytics.get());
    const ScopeExit uninstall([] {
        engine::Analytics::SetSink(nullptr);
        engine::PlayerPrefs::SetCurrent(nullptr);
    });
    if (!opened) {
        report(error);
        return 1;
    }
    // A run can be long: a screenshot that could not be saved is reported before it, not after.
    if (options.screenshot && !engine::CheckFileWritable(*options.screenshot, &error)) {
        report("cannot save the screenshot: " + error);
        return 1;
    }
    ScreenshotWriter screenshot;
    SaveWatch watch(*saves.prefs);
    int status = 1;
    {
        Display display;
        if (display.Open(options, offscreenStart.has_value()))
            status = RunWorld(options, saves, watch, display, offscreenStart, screenshot);
    }
    // After the world, whose last moments write to the store too.
    if (!watch.Finish())
        status = 1;
    offscreenStart.reset();
    if (!screenshot.Finish())
        status = 1;
    return status;
}

}  // namespace ragmerge
