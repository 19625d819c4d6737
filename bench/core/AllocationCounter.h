#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made through the global operator new since the program started. Linking
// AllocationCounter.cpp replaces the global operators for the whole bench binary.
std::uint64_t AllocationCount();

}  // namespace bench
