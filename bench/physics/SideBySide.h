#pragma once

#include <cstdint>
#include <functional>

#include <benchmark/benchmark.h>

namespace bench {

// Engine and raw Bullet stepped in turns in one run: `rounds` rounds of `steps` steps each,
// engine first. Wall figures are the medians over the rounds; instructions are counted (under
// callgrind only) over the first round of each side; allocations over the engine's steps alone.
struct SideBySide {
    double engineMicros = 0.0;  // per fighter-step
    double rawMicros = 0.0;
    // The same from the thread's CPU clock, which stops while the thread waits for the core: on a
    // shared machine it keeps other programs' time out of the figure.
    double engineCpuMicros = 0.0;
    double rawCpuMicros = 0.0;
    double engineInstructions = 0.0;  // per fighter-step, 0 when not counted
    double rawInstructions = 0.0;
    double allocationsPerStep = 0.0;

    double wallRatio() const { return rawMicros > 0.0 ? engineMicros / rawMicros : 0.0; }
    double cpuRatio() const { return rawCpuMicros > 0.0 ? engineCpuMicros / rawCpuMicros : 0.0; }
    double instructionRatio() const {
        return rawInstructions > 0.0 ? engineInstructions / rawInstructions : 0.0;
    }
    // Fighters one core steps at 50 Hz at this cost per fighter-step.
    static double RealTimeFighters(double microsPerFighterStep) {
        return microsPerFighterStep > 0.0 ? 20000.0 / microsPerFighterStep : 0.0;
    }
};

SideBySide MeasureSideBySide(int fighters, int steps, int rounds,
                             const std::function<void(int steps)>& engineSteps,
                             const std::function<void(int steps)>& rawSteps);

// Counters: engine_us and raw_us (wall per fighter-step), wall_ratio, cpu_ratio (the same from
// the thread CPU clock), formula_realtime and raw_formula_realtime (20 ms over the cost per
// fighter-step at this N: an estimate only; BM_FightersRealtime finds the real count by search),
// allocs_per_step; under callgrind also engine_instr, raw_instr (per fighter-step) and
// instr_ratio.
void ReportSideBySide(benchmark::State& state, const SideBySide& figures);

// FIGHTER_BENCH_ROUNDS and FIGHTER_BENCH_STEPS override the defaults (short runs under callgrind).
int RoundsFromEnvironment(int fallback);
int StepsFromEnvironment(int fallback);

}  // namespace bench
