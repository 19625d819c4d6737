#pragma once

#include <cstdint>

namespace bench {

// Every heap allocation the process makes, counted at the C allocator: malloc, calloc, realloc,
// reallocarray, aligned_alloc, posix_memalign, memalign, valloc and pvalloc are replaced in the
// bench binary (exported, so libc, libstdc++, Bullet and the GL driver all come here), for
// every thread and caller. Bullet's aligned allocator is routed through the same functions.
// Under a sanitizer the replacement is left out and nothing is counted.
std::uint64_t AllocationCount();
bool AllocationCountingAvailable();

// Allocations split by who asked, while on: the GL driver's (any return address of the
// allocation's stack lies in the driver's libraries: libGL*, libEGL*, Mesa, LLVM, X and DRM
// libraries) and everyone else's (the game, the engine and the libraries they call). Costs a
// stack walk per allocation: use it in frames that are counted, not timed.
void AttributeAllocations(bool on);
std::uint64_t GameAllocationCount();
std::uint64_t DriverAllocationCount();

// While on, the call stacks of the first allocations (up to a fixed number) are kept; printed
// to stderr as module+offset lines for addr2line. For finding who allocates in a warm frame:
// BENCH_ALLOC_TRACE=1 turns it on where a benchmark measures allocations. With attribution on
// only the game's allocations are kept.
void TraceAllocations(bool on);
bool AllocationTraceWanted();
void PrintAllocationTraces();

}  // namespace bench
