// The save store's frame-end commit, as a battle makes it: one int changed per frame (the
// balance after a paid hit), committed durably, many times over; and a key written and
// deleted again, as the win kept at a verdict and cleared at the next start. Counts heap
// allocations at the C allocator over the warm commits (`allocs_per_commit`, goal 0) and
// says at which commits they fell (`allocating_commits`, `first_allocating_commit`).
//
//   ragmerge_bench --benchmark_filter=PrefsCommit

#include <cstdint>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "bench/core/AllocationCounter.h"
#include "bench/platform/StoreOnDisk.h"

namespace {

void BM_PrefsCommit(benchmark::State& state) {
    const int commits = static_cast<int>(state.range(0));
    const bench::StoreOnDisk store("prefs-bench");
    engine::Prefs* prefs = store.prefs();
    if (prefs == nullptr) {
        state.SkipWithError(store.error().c_str());
        return;
    }
    // Warm: the statements have run once and the keys exist as a played save holds them.
    prefs->SetInt("MoneyCount", 1);
    prefs->SetInt("CurrentLevelCount", 3);
    prefs->Commit();
    std::uint64_t allocations = 0;
    std::int64_t allocatingCommits = 0;
    std::int64_t firstAllocating = -1;
    for (auto _ : state) {
        for (int i = 0; i < commits; ++i) {
            const std::uint64_t before = bench::AllocationCount();
            bench::TraceAllocations(bench::AllocationTraceWanted());
            prefs->SetInt("MoneyCount", 2 + i);
            if (i % 100 == 50)
                prefs->SetInt("WonLevelCount", 4);
            else if (i % 100 == 51)
                prefs->DeleteKey("WonLevelCount");
            prefs->Commit();
            bench::TraceAllocations(false);
            const std::uint64_t made = bench::AllocationCount() - before;
            allocations += made;
            allocatingCommits += made > 0;
            if (made > 0 && firstAllocating < 0)
                firstAllocating = i;
        }
    }
    bench::PrintAllocationTraces();
    state.counters["allocs_per_commit"] = static_cast<double>(allocations) / commits;
    state.counters["allocating_commits"] = static_cast<double>(allocatingCommits);
    state.counters["first_allocating_commit"] = static_cast<double>(firstAllocating);
}
BENCHMARK(BM_PrefsCommit)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
