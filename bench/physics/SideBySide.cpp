/*
 * Runs two step callbacks alternately and turns their wall time, thread CPU time and instruction
 * counts into costs per fighter-step. When instructions can be counted, the first round is given
 * to that and yields no times. MeasureSideBySide gathers the figures, and ReportSideBySide
 * publishes only the groups that were measured.
 */
#include "bench/physics/SideBySide.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/core/AllocationCounter.h"
#include "bench/core/InstructionCounter.h"

namespace bench {

namespace {

// Sorts its own copy. An even count gives the upper of the two middle values: of four, the third
// smallest.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Covers the calling thread alone; work that a step hands to other threads is not in it.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

int FromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    // A value that is set but not a number reads as 0 and becomes 1, not the fallback.
    return value ? std::max(1, std::atoi(value)) : fallback;
}

}  // namespace

int RoundsFromEnvironment(int fallback) {
    return FromEnvironment("FIGHTER_BENCH_ROUNDS", fallback);
}

int StepsFromEnvironment(int fallback) {
    return FromEnvironment("FIGHTER_BENCH_STEPS", fallback);
}

SideBySide MeasureSideBySide(int fighters, int steps, int rounds,
                             const std::function<void(int)>& engineSteps,
                             const std::function<void(int)>& rawSteps) {
    using Clock = std::chrono::steady_clock;
    // Reserved up front: the timing lists must not allocate inside the counted spans.
    std::vector<double> engineTimes, rawTimes, engineCpu, rawCpu;
    for (auto* list : {&engineTimes, &rawTimes, &engineCpu, &rawCpu}) list->reserve(rounds);
    std::uint64_t allocations = 0;
    std::uint64_t engineInstructions = 0, rawInstructions = 0;
    const bool counting = InstructionsAvailable();
    for (int r = 0; r < rounds; ++r) {
        if (counting && r == 0) {
            // Counted and timed apart: under callgrind the clock says nothing useful anyway.
            engineInstructions = CountInstructions([&] { engineSteps(steps); });
            rawInstructions = CountInstructions([&] { rawSteps(steps); });
            // This round leaves the timing lists untouched, so 5 rounds give 4 timed ones and a
            // single round gives none.
            continue;
        }
        const std::uint64_t before = AllocationCount();
        const double c0 = ThreadSeconds();
        const Clock::time_point t0 = Clock::now();
        engineSteps(steps);
        // One reading ends the engine's span and opens the raw one. Storing the results waits
        // until both sides have run.
        const Clock::time_point t1 = Clock::now();
        const double c1 = ThreadSeconds();
        allocations += AllocationCount() - before;
        rawSteps(steps);
        const Clock::time_point t2 = Clock::now();
        const double c2 = ThreadSeconds();
        engineTimes.push_back(std::chrono::duration<double>(t1 - t0).count());
        rawTimes.push_back(std::chrono::duration<double>(t2 - t1).count());
        engineCpu.push_back(c1 - c0);
        rawCpu.push_back(c2 - c1);
    }
    // Multiplied as doubles, so large runs cannot overflow an int. For example, 50 steps of 40
    // fighters make 2000 fighter-steps, and a median of 0.01 s becomes 5 microseconds each.
    const double fighterSteps = static_cast<double>(steps) * fighters;
    SideBySide result;
    result.engineMicros = Median(engineTimes) * 1e6 / fighterSteps;
    result.rawMicros = Median(rawTimes) * 1e6 / fighterSteps;
    result.engineCpuMicros = Median(engineCpu) * 1e6 / fighterSteps;
    result.rawCpuMicros = Median(rawCpu) * 1e6 / fighterSteps;
    result.engineInstructions = static_cast<double>(engineInstructions) / fighterSteps;
    result.rawInstructions = static_cast<double>(rawInstructions) / fighterSteps;
    // Divides by the rounds actually timed, not by `rounds`, since the counted round adds no
    // allocations. The result is per step of the whole group, not per fighter.
    if (!engineTimes.empty())
        result.allocationsPerStep =
            static_cast<double>(allocations) / (static_cast<double>(steps) * engineTimes.size());
    return result;
}

void ReportSideBySide(benchmark::State& state, const SideBySide& f) {
    // Zero means no round was timed, so the wall, CPU and allocation counters are left out instead
    // of shown as zeros.
    if (f.engineMicros > 0.0) {
        state.counters["engine_us"] = f.engineMicros;
        state.counters["raw_us"] = f.rawMicros;
        state.counters["wall_ratio"] = f.wallRatio();
        state.counters["cpu_ratio"] = f.cpuRatio();
        state.counters["formula_realtime"] = SideBySide::RealTimeFighters(f.engineMicros);
        state.counters["raw_formula_realtime"] = SideBySide::RealTimeFighters(f.rawMicros);
        state.counters["allocs_per_step"] = f.allocationsPerStep;
    }
    if (f.rawInstructions > 0.0) {
        state.counters["engine_instr"] = f.engineInstructions;
        state.counters["raw_instr"] = f.rawInstructions;
        state.counters["instr_ratio"] = f.instructionRatio();
    }
}

}  // namespace bench
