#pragma once

#include <cstdint>
#include <functional>

namespace bench {

// Instructions executed by a piece of code, counted by callgrind when the benchmark runs under
//   valgrind --tool=callgrind --collect-atstart=yes ./ragmerge_bench ...
// (the dump files land in the working directory, callgrind's default). Elsewhere the machine's
// counters are not readable from the process, and Available() is false.
bool InstructionsAvailable();
// The instructions `work` executed; 0 when not available.
std::uint64_t CountInstructions(const std::function<void()>& work);

}  // namespace bench
