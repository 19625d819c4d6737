#pragma once

#include <cstdint>

namespace engine::bullet_blocks {

// Bullet's aligned allocations (bodies, shapes, broadphase proxies and tree nodes, its arrays)
// served from free lists per size class: a block Bullet gives back waits for the next request
// of its size instead of going back to the heap. Bodies taken out of the world and put back
// (pooled objects) and filters rebuilt then reuse memory, with Bullet's own calls and order
// unchanged, so every battle plays as before. Installed before anything uses Bullet (a static
// initializer); left out under AddressSanitizer so that its checks see Bullet's blocks.
struct Stats {
    std::uint64_t requests = 0;  // every block Bullet asked for
    std::uint64_t fromHeap = 0;  // of which the heap served (no block of its size was free)
};
Stats GetStats();
bool Installed();

}  // namespace engine::bullet_blocks
