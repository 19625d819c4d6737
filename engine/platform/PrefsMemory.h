#pragma once

#include <cstdint>

namespace engine::prefs_memory {

// SQLite's memory served from free lists per size class: a block SQLite gives back (a statement's
// record buffers, freed at every reset) waits for its next request, so a warm commit of the save
// store allocates nothing. Installed before main (and asked again before a store opens); when
// SQLite is already running it keeps the system allocator. Left out under AddressSanitizer so
// that its checks see SQLite's blocks.
bool Install();

struct Stats {
    std::uint64_t requests = 0;  // every block SQLite asked for
    std::uint64_t fromHeap = 0;  // of which the heap served (no block of its size was free)
};
Stats GetStats();
bool Installed();

}  // namespace engine::prefs_memory
