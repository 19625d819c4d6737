#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made through the global operator new since the program started. Linking
// AllocationCounter.cpp replaces the global operators for the whole bench binary.
std::uint64_t AllocationCount();

// While on, the call stacks of the first allocations (up to a fixed number) are kept; printed
// to stderr as module+offset lines for addr2line. For finding who allocates in a warm frame:
// BENCH_ALLOC_TRACE=1 turns it on where a benchmark measures allocations.
void TraceAllocations(bool on);
bool AllocationTraceWanted();
void PrintAllocationTraces();

}  // namespace bench
