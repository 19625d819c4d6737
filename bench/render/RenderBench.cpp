// Drawing cost on the software GL path used by headless runs and CI (Mesa llvmpipe through EGL,
// default threads), at 540 x 960, on the game's own main scene with the 20 v 20 battle level
// placed in it: its camera, sun, sky, ground, canvas and 40 fighters with their weapons.
//
//   taskset -c 2-7 ragmerge_bench --benchmark_filter=FortyFighters
//
// RENDER_BENCH_SHOT=file.png writes the frame drawn just before the measured ones.
// RENDER_BENCH_PASSES=1 finishes the GL work after each pass and prints the CPU ms of each
// (list_ms, shadow_ms, mesh_ms, sky_ms, transparent_ms, ui_ms); the waits cost some overlap.
//
// BM_FortyFightersWithShadows: the wall time of the render phase (DrawFrame up to glFinish) per
// frame while the level's battle is fought (draw_cpu_ms: the process CPU time of it,
// renderer threads included), GL draw calls per frame and heap allocations made while drawing.
// BM_TimeToFirstFrame: a fresh context and device (brought up beside the scene's loading, as
// the game does) and scene up to the first finished frame, in process. BM_ScreenshotProcess:
// the whole `ragmerge --headless --screenshot` process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/core/AllocationCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Light.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenStart.h"
#include "engine/render/Renderer.h"
#include "game/core/LevelManager.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/LevelMaster.h"

namespace {

constexpr glm::ivec2 kScreen{540, 960};
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kLevel = "levels/bench_battle_20v20.json";

using Clock = std::chrono::steady_clock;

// CPU time of the whole process, the software renderer's threads included: unlike wall time it
// does not grow when other work shares the machine.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Times the device's frame up to the end of the GL work, and counts the heap allocations made
// while drawing.
class TimedDevice final : public engine::RenderDevice {
public:
    TimedDevice(engine::GlDevice& device, engine::OffscreenContext& context)
        : device_(device), context_(context) {}

    void DrawFrame(engine::Renderer& renderer) override {
        const std::uint64_t allocationsBefore = bench::AllocationCount();
        const double cpuBefore = ProcessCpuMs();
        const Clock::time_point start = Clock::now();
        bench::TraceAllocations(trace);
        device_.DrawFrame(renderer);
        context_.Finish();
        bench::TraceAllocations(false);
        last = Clock::now() - start;
        const engine::RenderStats& s = device_.stats();
        passMs[0] += s.listMs;
        passMs[1] += s.shadowMs;
        passMs[2] += s.meshMs;
        passMs[3] += s.skyMs;
        passMs[4] += s.transparentMs;
        passMs[5] += s.uiMs;
        cpuMs += ProcessCpuMs() - cpuBefore;
        const std::uint64_t made = bench::AllocationCount() - allocationsBefore;
        allocations += made;
        allocatingFrames += made > 0;
    }

    Clock::duration last{};
    bool trace = false;  // BENCH_ALLOC_TRACE: keeps the stacks of allocations while drawing
    double cpuMs = 0.0;
    double passMs[6] = {};  // with RENDER_BENCH_PASSES: see RenderStats
    std::uint64_t allocations = 0;
    std::int64_t allocatingFrames = 0;

private:
    engine::GlDevice& device_;
    engine::OffscreenContext& context_;
};

// The main scene on an empty store with the 20 v 20 level placed by its level manager.
struct BattleScene {
    BattleScene() {
        engine::PlayerPrefs::SetCurrent(prefs.get());
        engine::Analytics::SetSink(&analytics);
        world = std::make_unique<engine::World>(
            engine::WorldSettings{RAGMERGE_CONTENT_DIR, 7, kScreen});
        world->SetScreenSize(kScreen);
        world->GetSystem<engine::AudioSystem>().nullDevice().SetRecording(false);
    }
    ~BattleScene() {
        world->GetSystem<engine::Renderer>().SetDevice(nullptr);
        world.reset();
        engine::Analytics::SetSink(nullptr);
        engine::PlayerPrefs::SetCurrent(nullptr);
    }
    // False with `error` set when the content cannot be loaded.
    bool Load(std::string& error) {
        if (!engine::LoadScene(*world, "scenes/main.json", error))
            return false;
        levels = world->FindObjectOfType<LevelManager>();
        if (levels == nullptr || levels->Levels.empty()) {
            error = "the main scene has no level list";
            return false;
        }
        levels->Levels[0].LevelTemplate = &world->assets().LoadPrefab(kLevel);
        return Place(error);
    }
    // Places the level through the level manager, as the game does.
    bool Place(std::string& error) {
        levels->SelectLevel(0, false);
        auto* level = levels->CurrentLevelRoot();
        master = level ? level->GetComponent<LevelMaster>() : nullptr;
        if (master == nullptr || master->BattleMaster() == nullptr) {
            error = std::string(kLevel) + " placed no battle";
            return false;
        }
        return true;
    }

    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
    engine::MemoryAnalyticsSink analytics;
    std::unique_ptr<engine::World> world;
    LevelManager* levels = nullptr;
    LevelMaster* master = nullptr;
};

// A headless context and device, or false with the benchmark skipped (no GL on this machine).
bool OpenGl(benchmark::State& state, std::unique_ptr<engine::OffscreenContext>& context,
            std::unique_ptr<engine::GlDevice>& device) {
    std::string error;
    context = engine::OffscreenContext::Create(kScreen, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return false;
    }
    device = engine::GlDevice::Create(error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

int DrawCalls(const engine::RenderStats& s) {
    return s.meshDraws + s.shadowDraws + s.skyDraws + s.batchDraws;
}

void BM_FortyFightersWithShadows(benchmark::State& state) {
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::GlDevice> device;
    if (!OpenGl(state, context, device))
        return;
    BattleScene scene;
    std::string error;
    if (!scene.Load(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World& world = *scene.world;
    if (auto* sun = world.FindObjectOfType<engine::Light>())
        sun->shadows = state.range(0) != 0;
    // The fighters are built and stand on their cells; then the fight starts. (Only the
    // render phase is timed and counted, so the pools need not be warm; a replay would open on
    // the result screen.)
    world.RunFor(1.0f, kFrame);
    scene.master->BattleMaster()->StartBattle();
    world.RunFor(1.0f, kFrame);

    TimedDevice timed(*device, *context);
    auto& renderer = world.GetSystem<engine::Renderer>();
    context->Bind();
    renderer.SetDevice(&timed);
    // The first frames compile the shader variants (the software renderer's compiler allocates
    // through the same operator new) and grow the reused lists.
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);
    // RENDER_BENCH_SHOT=file.png keeps this frame (the same game moment every run), to compare
    // the picture across changes.
    if (const char* shot = std::getenv("RENDER_BENCH_SHOT")) {
        std::vector<std::uint8_t> rgba;
        engine::GlDevice::ReadPixels(kScreen, rgba);
        if (!engine::WritePng(shot, kScreen, rgba, error))
            state.SkipWithError(error.c_str());
    }
    timed.allocations = 0;
    timed.allocatingFrames = 0;
    timed.trace = bench::AllocationTraceWanted();
    timed.cpuMs = 0.0;
    for (double& ms : timed.passMs) ms = 0.0;
    const bool passes = std::getenv("RENDER_BENCH_PASSES") != nullptr;
    device->SetPassTiming(passes);
    std::int64_t frames = 0;
    Clock::duration tickTotal{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        world.Tick(kFrame);
        tickTotal += Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(timed.last).count());
        ++frames;
    }
    const engine::RenderStats& s = device->stats();
    state.counters["draw_calls"] = DrawCalls(s);
    state.counters["mesh_draws"] = s.meshDraws;
    state.counters["shadow_draws"] = s.shadowDraws;
    state.counters["meshes_drawn"] = s.meshesDrawn;
    state.counters["shadow_casters"] = s.shadowCasters;
    const double perFrame = frames ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["draw_cpu_ms"] = timed.cpuMs * perFrame;
    state.counters["frame_ms"] =
        std::chrono::duration<double, std::milli>(tickTotal).count() * perFrame;
    if (passes) {
        const char* names[] = {"list_ms", "shadow_ms",      "mesh_ms",
                               "sky_ms",  "transparent_ms", "ui_ms"};
        for (int i = 0; i < 6; ++i) state.counters[names[i]] = timed.passMs[i] * perFrame;
    }
    state.counters["draw_allocating_frames"] = static_cast<double>(timed.allocatingFrames);
    state.counters["draw_allocs_per_frame"] =
        frames ? static_cast<double>(timed.allocations) / static_cast<double>(frames) : 0.0;
    bench::PrintAllocationTraces();
}
// Arg: shadows on.
BENCHMARK(BM_FortyFightersWithShadows)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

// What the measured frames of a drawn battle showed.
struct DrawnFrames {
    std::vector<int> calls;
    // Frame wall times, inflated by the stack walk of every allocation: for spotting a frame far
    // above the others (a shader variant compiled in the middle of the battle), not for speed.
    std::vector<double> frameMs;
    std::uint64_t game = 0, driver = 0;
    std::int64_t gameFrames = 0;
    engine::RenderStats busiest;  // the frame with the most draw calls
};

// Draws the opening battle's frames; answers the most draw calls of one of them.
int DrawWarmUp(engine::World& world, const engine::GlDevice& device) {
    const char* warmEnv = std::getenv("RENDER_BENCH_WARM_SECONDS");
    const int warmFrames =
        static_cast<int>(60.0 * (warmEnv ? std::max(0.0, std::atof(warmEnv)) : 20.0));
    int coldMax = 0;
    for (int i = 0; i < std::max(warmFrames, 30); ++i) {
        world.Tick(kFrame);
        coldMax = std::max(coldMax, DrawCalls(device.stats()));
    }
    return coldMax;
}

void DrawMeasuredFrames(engine::World& world, engine::OffscreenContext& context,
                        const engine::GlDevice& device, int frames, DrawnFrames& out) {
    for (int i = 0; i < frames; ++i) {
        const std::uint64_t gameBefore = bench::GameAllocationCount();
        const std::uint64_t driverBefore = bench::DriverAllocationCount();
        const Clock::time_point start = Clock::now();
        world.Tick(kFrame);
        context.Finish();
        out.frameMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const std::uint64_t made = bench::GameAllocationCount() - gameBefore;
        out.game += made;
        out.gameFrames += made > 0;
        out.driver += bench::DriverAllocationCount() - driverBefore;
        out.calls.push_back(DrawCalls(device.stats()));
        if (out.calls.back() > DrawCalls(out.busiest))
            out.busiest = device.stats();
    }
}

void ReportDrawnFrames(benchmark::State& state, DrawnFrames& f, int coldMax) {
    std::vector<int>& calls = f.calls;
    std::vector<double>& frameMs = f.frameMs;
    std::sort(calls.begin(), calls.end());
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["frame_ms_median"] = frameMs[frameMs.size() / 2];
        state.counters["frame_ms_max"] = frameMs.back();
    }
    const double n = calls.empty() ? 1.0 : static_cast<double>(calls.size());
    state.counters["frames"] = static_cast<double>(calls.size());
    state.counters["draw_calls_max"] = calls.empty() ? 0 : calls.back();
    state.counters["draw_calls_median"] = calls.empty() ? 0 : calls[calls.size() / 2];
    state.counters["draw_calls_min"] = calls.empty() ? 0 : calls.front();
    state.counters["cold_draw_calls_max"] = coldMax;
    // Where the busiest frame's draws went.
    state.counters["max_mesh"] = f.busiest.meshDraws;
    state.counters["max_shadow"] = f.busiest.shadowDraws;
    state.counters["max_batches"] = f.busiest.batchDraws;
    state.counters["game_allocs_per_drawn_frame"] = static_cast<double>(f.game) / n;
    state.counters["game_allocating_frames"] = static_cast<double>(f.gameFrames);
    state.counters["driver_allocs_per_drawn_frame"] = static_cast<double>(f.driver) / n;
    if (!bench::AllocationCountingAvailable())
        state.SetLabel("allocations not counted in this build");
}

// A warm drawn battle: the level's battle is drawn for its first 20 s (pools filled, shader
// variants compiled, glyphs met), then the level is placed again as a replay is and the first
// ten seconds of its battle are drawn with shadows, every frame counted, not timed: GL draw
// calls per frame (`draw_calls_max`, the goal, beside the median and the least) and the heap
// allocations of each whole frame (update, physics and drawing) split by who asked:
// `game_allocs_per_drawn_frame` (the goal: the game, the engine and the libraries they call)
// and `driver_allocs_per_drawn_frame` (the GL driver's, reported only). The opening battle's
// frames count draw calls too (`cold_draw_calls_max`). RENDER_BENCH_FRAMES sets the measured
// frames (default 600), RENDER_BENCH_WARM_SECONDS the drawn warm-up (default 20).
void BM_FortyFightersEveryFrame(benchmark::State& state) {
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::GlDevice> device;
    if (!OpenGl(state, context, device))
        return;
    BattleScene scene;
    std::string error;
    if (!scene.Load(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World& world = *scene.world;
    if (auto* sun = world.FindObjectOfType<engine::Light>())
        sun->shadows = true;
    world.RunFor(1.0f, kFrame);
    scene.master->BattleMaster()->StartBattle();
    auto& renderer = world.GetSystem<engine::Renderer>();
    context->Bind();
    renderer.SetDevice(device.get());
    const int coldMax = DrawWarmUp(world, *device);
    if (!scene.Place(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    world.RunFor(1.0f, kFrame);
    scene.master->BattleMaster()->StartBattle();
    const char* env = std::getenv("RENDER_BENCH_FRAMES");
    const int frames = env ? std::max(1, std::atoi(env)) : 600;
    DrawnFrames drawn;
    drawn.calls.reserve(static_cast<std::size_t>(frames));
    drawn.frameMs.reserve(static_cast<std::size_t>(frames));
    for (auto _ : state) {
        bench::AttributeAllocations(true);
        bench::TraceAllocations(bench::AllocationTraceWanted());
        DrawMeasuredFrames(world, *context, *device, frames, drawn);
        bench::TraceAllocations(false);
        bench::AttributeAllocations(false);
    }
    renderer.SetDevice(nullptr);
    ReportDrawnFrames(state, drawn, coldMax);
    bench::PrintAllocationTraces();
}
BENCHMARK(BM_FortyFightersEveryFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TimeToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::unique_ptr<engine::OffscreenContext> context;
        std::unique_ptr<engine::GlDevice> device;
        // As the game's headless screenshot does: GL comes up while the scene loads.
        engine::OffscreenStart gl(kScreen, false);
        {
            BattleScene scene;
            std::string error;
            const bool loaded = scene.Load(error);
            if (!gl.Take(context, device, error) || !loaded) {
                state.SkipWithError(error.c_str());
                return;
            }
            context->Bind();
            auto& renderer = scene.world->GetSystem<engine::Renderer>();
            renderer.SetDevice(device.get());
            scene.world->Tick(kFrame);
            context->Finish();
            renderer.SetDevice(nullptr);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        device.reset();
        context.reset();
    }
}
BENCHMARK(BM_TimeToFirstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The executable as a player or the screenshot tests start it: one frame, drawn offscreen and
// written as a PNG.
void BM_ScreenshotProcess(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "ragmerge-bench-shot";
    std::filesystem::create_directories(dir);
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") +
                                RAGMERGE_BINARY + "' --headless --frames 1 --screenshot '" +
                                (dir / "shot.png").string() + "' --data-dir '" +
                                (dir / "data").string() + "' > /dev/null 2>&1";
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const int status = std::system(command.c_str());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (status != 0) {
            state.SkipWithError("ragmerge --screenshot failed");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ScreenshotProcess)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
