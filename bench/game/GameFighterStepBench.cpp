// The game's own fighter (content/prefabs/fighters/fighter_base.json: 15 bodies, 14 joints and
// every game component of the prefab) standing locked on its cell with both hands posed, N of
// them on a grid, stepped through the engine; beside it the same fighter in raw Bullet set up
// as the engine sets up its own, driven by the same five velocity changes per step. Engine and
// raw are stepped in turns in one run; counters and run lines are in bench/BASELINE.md.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/physics/RawGameFighter.h"
#include "bench/physics/SideBySide.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/core/GameData.h"
#include "game/core/PoolManager.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 2.0f;
constexpr const char* kPrefab = "prefabs/fighters/fighter_base.json";

// The idle pose's hand offsets, as the animation sets them while a fighter waits on its cell.
const glm::vec3 kIdleHandL(-0.25f, 0.0f, 0.15f);
const glm::vec3 kIdleHandR(0.22f, 0.15f, 0.25f);

struct EngineFighters {
    explicit EngineFighters(int count) : world(engine::WorldSettings{RAGMERGE_CONTENT_DIR, 7}) {
        auto& physics = world.GetSystem<engine::PhysicsWorld>();
        world.CreateGameObject("PoolManager")->AddComponent<PoolManager>();
        if (auto* data = world.assets().LoadAs<GameData>("data/GameData.json"))
            data->Init();
        engine::GameObject* ground = world.CreateGameObject("Ground");
        ground->SetLayer(world.layers().NameToLayer("Ground"));
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        const engine::GameObject& prefab = world.assets().LoadPrefab(kPrefab);
        const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const int rows = (count + cols - 1) / cols;
        for (int i = 0; i < count; ++i) {
            const int cx = i % cols, cz = i / cols;
            const glm::vec3 at((cx - (cols - 1) * 0.5f) * kSpacing, 0.0f,
                               (cz - (rows - 1) * 0.5f) * kSpacing);
            engine::GameObject* fighter = world.Instantiate(prefab, at, glm::quat(1, 0, 0, 0));
            auto* ragdoll = fighter->GetComponent<ActiveRagdoll>();
            ragdoll->SetFollowTargetPosition(true);
            ragdoll->SetLimbActive(ActiveRagdollLimbEnum::handL, true);
            ragdoll->SetLimbActive(ActiveRagdollLimbEnum::handR, true);
            ragdoll->SetLimbOffset(ActiveRagdollLimbEnum::handL, kIdleHandL);
            ragdoll->SetLimbOffset(ActiveRagdollLimbEnum::handR, kIdleHandR);
            heads.push_back(fighter->transform().Find("Head"));
        }
        physics.Flush();
    }
    float MeanHeadHeight() const {
        float sum = 0.0f;
        for (const engine::Transform* head : heads) sum += head->position().y;
        return heads.empty() ? 0.0f : sum / static_cast<float>(heads.size());
    }

    engine::World world;
    std::vector<engine::Transform*> heads;
};

__attribute__((noinline)) void EngineSteps(EngineFighters& scene, int steps) {
    for (int i = 0; i < steps; ++i) scene.world.Tick(kStep);
}

__attribute__((noinline)) void RawSteps(bench::RawGameFighters& scene, int steps) {
    for (int i = 0; i < steps; ++i) scene.Step(kStep);
}

void BM_GameFighterStep(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    const int rounds = bench::RoundsFromEnvironment(5);
    const int steps = bench::StepsFromEnvironment(fighters >= 200 ? 25 : 50);
    EngineFighters engineScene(fighters);
    bench::RawGameFighters rawScene(fighters, kSpacing);
    EngineSteps(engineScene, 50);  // settle
    RawSteps(rawScene, 50);
    bench::SideBySide figures;
    for (auto _ : state) {
        figures = bench::MeasureSideBySide(
            fighters, steps, rounds, [&](int n) { EngineSteps(engineScene, n); },
            [&](int n) { RawSteps(rawScene, n); });
    }
    bench::ReportSideBySide(state, figures);
    state.counters["head_engine"] = engineScene.MeanHeadHeight();
    state.counters["head_raw"] = rawScene.MeanHeadHeight();
}
BENCHMARK(BM_GameFighterStep)
    ->Arg(40)
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Arg(360)
    ->Arg(500)
    ->Arg(800)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Milliseconds of one step of `fighters` fighters: the median of rounds of steps, after the
// fighters have settled.
template <class Scene, class Steps>
double StepMillis(int fighters, Steps steps) {
    using Clock = std::chrono::steady_clock;
    Scene scene(fighters);
    steps(scene, 50);
    std::vector<double> rounds;
    for (int r = 0; r < 7; ++r) {
        const Clock::time_point start = Clock::now();
        steps(scene, 10);
        rounds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                         10.0);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

// The most fighters whose step takes at most `budget` ms: doubling until a step is over the
// budget, then halving the interval down to 2 % of the count.
template <class Scene, class Steps>
int FightersWithin(double budget, Steps steps, int& probes) {
    int lo = 0, hi = 50;
    while (StepMillis<Scene>(hi, steps) <= budget) {
        ++probes;
        lo = hi;
        hi *= 2;
    }
    ++probes;
    while (hi - lo > std::max(2, lo / 50)) {
        const int mid = (lo + hi) / 2;
        ++probes;
        if (StepMillis<Scene>(mid, steps) <= budget)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

struct RawScene {
    explicit RawScene(int count) : fighters(count, kSpacing) {}
    bench::RawGameFighters fighters;
};

// `fighters_realtime`: the fighters one core steps in real time at 50 Hz, found by search for
// the count whose step takes 20 ms (engine: the whole world's fixed step, the game's
// components included); beside it the same for raw Bullet. One run per figure: pin it.
void BM_FightersRealtime(benchmark::State& state) {
    int engine = 0, raw = 0, probes = 0;
    for (auto _ : state) {
        engine = FightersWithin<EngineFighters>(
            20.0, [](EngineFighters& s, int n) { EngineSteps(s, n); }, probes);
        raw = FightersWithin<RawScene>(
            20.0, [](RawScene& s, int n) { RawSteps(s.fighters, n); }, probes);
    }
    state.counters["fighters_realtime"] = engine;
    state.counters["raw_fighters_realtime"] = raw;
    state.counters["probes"] = probes;
}
BENCHMARK(BM_FightersRealtime)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
