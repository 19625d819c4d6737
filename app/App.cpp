#include "app/App.h"

#include <iostream>
#include <memory>

#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"

namespace ragmerge {

namespace {

constexpr const char* kMainScene = "scenes/main.json";
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
constexpr int kDefaultHeadlessFrames = 300;

}  // namespace

int RunApp(const engine::AppOptions& options) {
    std::string error;
    std::filesystem::path dataDir = engine::ResolveDataDirectory(options.dataDir);
    if (!engine::EnsureWritableDirectory(dataDir, &error)) {
        std::cerr << "ragmerge: " << error << "\n";
        return 1;
    }
    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::Open(dataDir, &error);
    if (!prefs) {
        std::cerr << "ragmerge: " << error << "\n";
        return 1;
    }
    engine::PlayerPrefs::SetCurrent(prefs.get());
    std::unique_ptr<engine::FileAnalyticsSink> analytics =
        engine::FileAnalyticsSink::Open(dataDir, &error);
    if (!analytics) {
        std::cerr << "ragmerge: " << error << "\n";
        engine::PlayerPrefs::SetCurrent(nullptr);
        return 1;
    }
    engine::Analytics::SetSink(analytics.get());

    int status = 0;
    {
        engine::WorldSettings settings;
        settings.contentDir = options.contentDir;
        settings.seed = options.seed.value_or(1);
        engine::World world(settings);
        if (!engine::LoadScene(world, kMainScene, error)) {
            std::cerr << "ragmerge: bad content: " << error << "\n";
            status = 1;
        } else {
            // Headless: a fixed real delta keeps runs with one seed identical.
            if (options.seconds) {
                world.RunFor(static_cast<float>(*options.seconds), kHeadlessFrameSeconds);
            } else {
                int frames = options.frames.value_or(kDefaultHeadlessFrames);
                for (int i = 0; i < frames; ++i) world.Tick(kHeadlessFrameSeconds);
            }
            std::cout << "ragmerge: ran " << world.time().frameCount << " frames, "
                      << world.time().time << " s of game time\n";
        }
    }
    engine::Analytics::SetSink(nullptr);
    engine::PlayerPrefs::SetCurrent(nullptr);
    return status;
}

}  // namespace ragmerge
