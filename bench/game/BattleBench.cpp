// A 20 v 20 battle of the authored fighter kinds (rock throwers and spearmen in front, archers
// behind), simulated headless at 60 frames per game second. The level is fought again and again
// in one world, as a replayed level is: the first battle fills the fighter and projectile pools,
// the second is measured (a third is below). Reports game seconds per wall second, µs per physics
// step (the whole frame's work, and the physics system alone) and heap allocations per frame,
// counted at the C allocator for the whole process (`allocs_per_warm_frame`), beside the blocks
// Bullet took from the engine's free lists (`bullet_blocks_per_warm_frame`: no heap call).
//
//   ragmerge_bench --benchmark_filter=Battle20v20
//
// BATTLE_BENCH_SECONDS caps each battle's game time (default 90 s; they end well before).
//
// The save store is a file in a fresh folder, committed at the end of every frame as the game
// does, and the kept win is settled before each battle as the next start does. A third battle,
// warm too, is won by the player for certain: after the opening, every enemy but one is killed
// between frames and the last one inside a counted frame, so the verdict that writes the win to
// the store (a new key, committed at once) is counted (`won_battle_allocs`, goal 0).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/core/AllocationCounter.h"
#include "bench/platform/StoreOnDisk.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/physics/BulletBlocks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"
#include "game/core/GameData.h"
#include "game/core/PoolManager.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/LevelMaster.h"
#include "game/flow/WonLevel.h"
#include "game/weapons/Projectile.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The first seconds of a battle, before anyone has fallen: all 40 fighters in the physics.
constexpr float kOpeningSeconds = 2.0f;
constexpr const char* kLevel = "levels/bench_battle_20v20.json";

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Two markers around the physics system's fixed step: the time between them is the physics step.
class StepClockStart final : public engine::WorldSystem {
public:
    explicit StepClockStart(engine::World& world) : WorldSystem(world) {}
    void FixedStep(float) override { started = Clock::now(); }
    Clock::time_point started;
};

class StepClockEnd final : public engine::WorldSystem {
public:
    explicit StepClockEnd(engine::World& world) : WorldSystem(world) {}
    void FixedStep(float) override {
        total += Clock::now() - world().GetSystem<StepClockStart>().started;
        ++steps;
    }
    Clock::duration total{};
    std::int64_t steps = 0;
};

struct Window {
    double game = 0.0;
    Clock::duration wall{};
    Clock::duration physics{};
    std::int64_t steps = 0;
    std::int64_t frames = 0;
    std::uint64_t allocations = 0;
    std::int64_t allocatingFrames = 0;
    std::uint64_t bulletBlocks = 0;  // Bullet's requests, served from its free lists or the heap

    double RealTimeFactor() const {
        const double seconds = std::chrono::duration<double>(wall).count();
        return seconds > 0.0 ? game / seconds : 0.0;
    }
    double FrameMicrosPerStep() const { return steps ? Micros(wall) / steps : 0.0; }
    double PhysicsMicrosPerStep() const { return steps ? Micros(physics) / steps : 0.0; }
    double AllocationsPerFrame() const {
        return frames ? static_cast<double>(allocations) / frames : 0.0;
    }
};

struct Battle {
    int fighters = 0;
    int winner = -1;
    Window standing;  // before the battle: 40 fighters held on their cells
    Window whole;
    Window opening;
};

int Alive(BattleMaster& battle) {
    int alive = 0;
    for (int i = 0; i < battle.GetBattlefieldCount(); ++i)
        alive += battle.GetBattlefield(i)->GetAliveCount();
    return alive;
}

// Places the level, lets everyone stand for a second (timing the second half), then fights until a
// verdict or the cap. Everything is returned to the pools before the level goes, as a level change
// does.
// Kills the living fighters of battlefield `id`, leaving `spare` of them.
int KillFighters(BattleMaster& battle, int id, int spare) {
    int alive = 0;
    for (const auto& fighter : battle.GetBattlefield(id)->characters) {
        Health* health = fighter ? fighter->GetComponent<Health>() : nullptr;
        if (health == nullptr || !health->IsAlive())
            continue;
        if (alive++ >= spare)
            health->Kill();
    }
    return alive;
}

Battle Fight(engine::World& world, float cap, bool trace = false, bool playerWins = false) {
    won_level::Settle();
    StepClockEnd& clock = world.GetSystem<StepClockEnd>();
    engine::GameObject* level = world.Instantiate(world.assets().LoadPrefab(kLevel));
    BattleMaster* master = level->GetComponent<LevelMaster>()->BattleMaster();
    Battle result;
    result.fighters = Alive(*master);
    world.RunFor(0.5f, kFrame);  // the bodies are built and settle
    const std::int64_t standSteps = clock.steps;
    const Clock::duration standPhysics = clock.total;
    const Clock::time_point standStart = Clock::now();
    world.RunFor(0.5f, kFrame);
    result.standing.game = 0.5;
    result.standing.wall = Clock::now() - standStart;
    result.standing.steps = clock.steps - standSteps;
    result.standing.physics = clock.total - standPhysics;
    master->OnBattleFinished.Add([&](int winner) { result.winner = winner; });
    master->StartBattle();
    const float start = world.time().time;
    bool enemiesThinned = false;
    while (result.winner < 0 && world.time().time - start < cap) {
        const bool killLast = playerWins && world.time().time - start >= kOpeningSeconds;
        if (killLast && !enemiesThinned) {
            KillFighters(*master, 1, 1);
            enemiesThinned = true;
            world.Tick(kFrame);  // the deaths' own frame, not counted
            continue;
        }
        const std::uint64_t allocationsBefore = bench::AllocationCount();
        if (killLast)
            KillFighters(*master, 1, 0);
        const std::uint64_t blocksBefore = engine::bullet_blocks::GetStats().requests;
        const std::int64_t stepsBefore = clock.steps;
        const Clock::duration physicsBefore = clock.total;
        const float gameBefore = world.time().time;
        bench::TraceAllocations(trace);
        const Clock::time_point t0 = Clock::now();
        world.Tick(kFrame);
        const Clock::duration wall = Clock::now() - t0;
        bench::TraceAllocations(false);
        const std::uint64_t made = bench::AllocationCount() - allocationsBefore;
        const std::uint64_t blocks = engine::bullet_blocks::GetStats().requests - blocksBefore;
        for (Window* w : {&result.whole, &result.opening}) {
            if (w == &result.opening && gameBefore - start >= kOpeningSeconds)
                continue;
            w->game += world.time().time - gameBefore;
            w->wall += wall;
            w->physics += clock.total - physicsBefore;
            w->steps += clock.steps - stepsBefore;
            ++w->frames;
            w->allocations += made;
            w->allocatingFrames += made > 0;
            w->bulletBlocks += blocks;
        }
    }

    PoolManager* pools = PoolManager::Default();
    std::vector<Character*> fighters;
    std::vector<Projectile*> shots;
    for (engine::GameObject* root : world.RootObjects()) {
        root->GetComponentsInChildren(fighters, false);
        root->GetComponentsInChildren(shots, false);
    }
    for (Character* fighter : fighters) pools->Push(fighter, true);
    for (Projectile* shot : shots) pools->Push(shot, true);
    world.DestroyImmediate(level);
    return result;
}

void BM_Battle20v20(benchmark::State& state) {
    const char* env = std::getenv("BATTLE_BENCH_SECONDS");
    const float cap = env ? std::max(10.0f, static_cast<float>(std::atof(env))) : 90.0f;
    // As the game runs: a save store on disk from the start (a win writes to it).
    const bench::StoreOnDisk store("battle-bench");
    engine::Prefs* prefs = store.prefs();
    if (prefs == nullptr) {
        state.SkipWithError(store.error().c_str());
        return;
    }
    engine::PlayerPrefs::SetCurrent(prefs);
    for (auto _ : state) {
        engine::World world(engine::WorldSettings{RAGMERGE_CONTENT_DIR, 7});
        world.GetSystem<StepClockStart>();
        world.GetSystem<engine::PhysicsWorld>().LoadLayers("layers.json");
        world.GetSystem<StepClockEnd>();
        world.SetFrameEndHook([prefs] { prefs->Commit(); });
        world.CreateGameObject("PoolManager")->AddComponent<PoolManager>();
        // As the game runs headless: nothing reads the null device's list of plays.
        world.GetSystem<engine::AudioSystem>().nullDevice().SetRecording(false);
        auto* data = world.assets().LoadAs<GameData>("data/GameData.json");
        if (data == nullptr) {
            state.SkipWithError("no data/GameData.json");
            return;
        }
        data->Init();

        const Battle first = Fight(world, cap);
        const Battle measured = Fight(world, cap, bench::AllocationTraceWanted());
        const Battle won = Fight(world, cap, bench::AllocationTraceWanted(), true);
        bench::PrintAllocationTraces();

        state.counters["fighters"] = measured.fighters;
        state.counters["winner"] = measured.winner;
        state.counters["battle_s"] = measured.whole.game;
        state.counters["x_realtime"] = measured.whole.RealTimeFactor();
        state.counters["frame_us_per_step"] = measured.whole.FrameMicrosPerStep();
        state.counters["physics_us_per_step"] = measured.whole.PhysicsMicrosPerStep();
        // The goal's figure: malloc-level, every thread of the process, warm pools.
        state.counters["allocs_per_warm_frame"] = measured.whole.AllocationsPerFrame();
        state.counters["bullet_blocks_per_warm_frame"] =
            measured.whole.frames ? static_cast<double>(measured.whole.bulletBlocks) /
                                        static_cast<double>(measured.whole.frames)
                                  : 0.0;
        state.counters["allocating_frames"] = static_cast<double>(measured.whole.allocatingFrames);
        state.counters["frames"] = static_cast<double>(measured.whole.frames);
        state.counters["open_x_realtime"] = measured.opening.RealTimeFactor();
        state.counters["open_physics_us"] = measured.opening.PhysicsMicrosPerStep();
        state.counters["open_frame_us"] = measured.opening.FrameMicrosPerStep();
        state.counters["stand_physics_us"] = measured.standing.PhysicsMicrosPerStep();
        state.counters["stand_frame_us"] = measured.standing.FrameMicrosPerStep();
        state.counters["cold_x_realtime"] = first.whole.RealTimeFactor();
        state.counters["cold_allocs_per_frame"] = first.whole.AllocationsPerFrame();
        state.counters["cold_winner"] = first.winner;
        state.counters["cold_battle_s"] = first.whole.game;
        // The warm battle won, with its verdict frame writing the win to the store.
        state.counters["won_battle_allocs"] = static_cast<double>(won.whole.allocations);
        state.counters["won_battle_measured"] = won.winner == 0;
        // The goal: once the pools are warm, a battle frame allocates nothing.
        if (measured.whole.allocations == 0 && won.whole.allocations == 0) {
            state.SetLabel("warm battle allocation-free");
        } else {
            const std::string failure =
                "GOAL MISSED: warm battle allocated " + std::to_string(measured.whole.allocations) +
                " times in " + std::to_string(measured.whole.allocatingFrames) +
                " frames, the won one " + std::to_string(won.whole.allocations) + " times";
            std::fprintf(stderr, "Battle20v20: %s\n", failure.c_str());
            state.SetLabel(failure);
        }
    }
    engine::PlayerPrefs::SetCurrent(nullptr);
}
BENCHMARK(BM_Battle20v20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
