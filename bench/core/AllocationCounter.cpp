/*
 * Replaces the C allocation functions with ones that count each request and pass it to glibc's own
 * allocator. While attribution or tracing is on, a request also walks its stack: the return
 * addresses are compared with the code ranges of the driver's libraries to choose a counter, and
 * stacks can be kept for printing. The counters are process-wide and only grow, so a caller
 * measures a piece of work by the difference of two readings.
 */
#include "bench/core/AllocationCounter.h"

#include <errno.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/AddressSanitizer.h"

namespace {

// Constant initialization makes these ready before any code runs; malloc is called by other
// initializers, possibly before a dynamic one here.
constinit std::atomic<std::uint64_t> allocations{0};
constinit std::atomic<std::uint64_t> gameAllocations{0};
constinit std::atomic<std::uint64_t> driverAllocations{0};
constinit std::atomic<bool> attributing{false};
constinit std::atomic<bool> tracing{false};

constexpr int kTraces = 16384;
constexpr int kDepth = 32;
struct Trace {
    void* frames[kDepth];
    int depth;
};
Trace traces[kTraces];
// Counts the stacks offered, not those kept: it goes on past kTraces, so whoever reads the table
// must clamp it.
constinit std::atomic<int> traceCount{0};
// Set while this thread walks its stack: the walk's own allocations are neither counted as
// anyone's nor traced.
constinit thread_local bool inHook = false;

// Code ranges of the GL driver's libraries, filled when attribution starts.
struct Range {
    std::uintptr_t begin, end;
};
constexpr int kRanges = 256;
Range driverRanges[kRanges];
int driverRangeCount = 0;

// Looks at the file name after the last slash. /usr/lib/libGLX.so.0 matches through the prefix
// libGL, while _dri.so may stand anywhere in the name.
bool IsDriverLibrary(const char* path) {
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    static const char* const kPrefixes[] = {
        "libGL",      "libEGL",   "libOpenGL", "libglapi",     "libgallium", "libLLVM", "libOSMesa",
        "libgbm",     "libdrm",   "libxcb",    "libX11",       "libXext",    "libXau",  "libXdmcp",
        "libwayland", "libexpat", "libelf",    "libxshmfence", "libsensors", "libz3"};
    for (const char* prefix : kPrefixes)
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
            return true;
    return std::strstr(name, "_dri.so") != nullptr;
}

int CollectDriverRanges(dl_phdr_info* info, std::size_t, void*) {
    if (info->dlpi_name == nullptr || !IsDriverLibrary(info->dlpi_name))
        return 0;
    for (int i = 0; i < info->dlpi_phnum && driverRangeCount < kRanges; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        // Return addresses point into code, so only loaded segments that are executable matter.
        if (ph.p_type != PT_LOAD || (ph.p_flags & PF_X) == 0)
            continue;
        // Segment addresses are relative to where the library was loaded: a base of 0x7000 and a
        // p_vaddr of 0x1000 with size 0x500 give 0x8000 up to, but not including, 0x8500.
        const std::uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
        driverRanges[driverRangeCount++] = {begin, begin + ph.p_memsz};
    }
    // Zero tells dl_iterate_phdr to go on to the next library.
    return 0;
}

bool InDriver(void* const* frames, int depth) {
    // One driver frame at any depth is enough, so memory that libc requests on the driver's behalf
    // counts as the driver's. Only the innermost kDepth frames are seen.
    for (int f = 0; f < depth; ++f) {
        const auto pc = reinterpret_cast<std::uintptr_t>(frames[f]);
        for (int r = 0; r < driverRangeCount; ++r)
            if (pc >= driverRanges[r].begin && pc < driverRanges[r].end)
                return true;
    }
    return false;
}

void Keep(void* const* frames, int depth) {
    // The atomic increment gives each thread a slot of its own, so copies never overlap. Once the
    // table is full, further stacks are dropped.
    const int slot = traceCount.fetch_add(1);
    if (slot >= kTraces)
        return;
    std::memcpy(traces[slot].frames, frames, sizeof(void*) * static_cast<std::size_t>(depth));
    traces[slot].depth = depth;
}

// Called on every request for memory, before it is served.
inline void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const bool attribute = attributing.load(std::memory_order_relaxed);
    const bool trace = tracing.load(std::memory_order_relaxed);
    if ((!attribute && !trace) || inHook)
        return;
    // backtrace can call malloc and so come back into Count; without the flag that could recurse
    // without end.
    inHook = true;
    void* frames[kDepth];
    const int depth = backtrace(frames, kDepth);
    const bool driver = attribute && InDriver(frames, depth);
    if (attribute)
        (driver ? driverAllocations : gameAllocations).fetch_add(1, std::memory_order_relaxed);
    if (trace && !driver)
        Keep(frames, depth);
    inHook = false;
}

}  // namespace

#if !RAGMERGE_ADDRESS_SANITIZER

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);

// The replacements glibc documents ("Replacing malloc"), served by glibc's own allocator.
void* malloc(std::size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    // realloc(p, 0) frees; anything else may move the block, so it is a request for memory.
    if (size != 0 || p == nullptr)
        Count();
    return __libc_realloc(p, size);
}
void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
    std::size_t bytes = 0;
    // A product that does not fit must fail rather than wrap to a small block. Nothing is counted
    // here, since realloc does that for requests that go through.
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, bytes);
}
void free(void* p) noexcept {
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    // A power of two shares no bit with the number below it: 32 & 31 is 0, but 24 & 23 is 16 and
    // is refused. Errors are returned as the result, and *out is written only on success.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) noexcept {
    Count();
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
    Count();
    return __libc_pvalloc(size);
}
}  // extern "C"

namespace {

void* BulletAllocate(std::size_t size) {
    return malloc(size);
}
void BulletFree(void* p) {
    free(p);
}

// Before anything makes a Bullet object: Bullet's aligned allocator takes its memory from the
// counted functions by name, not only through the symbol lookup.
[[maybe_unused]] const bool bulletRouted = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    return true;
}();

}  // namespace

#endif  // !RAGMERGE_ADDRESS_SANITIZER

namespace bench {

std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

bool AllocationCountingAvailable() {
    return !RAGMERGE_ADDRESS_SANITIZER;
}

void AttributeAllocations(bool on) {
    if (on) {
        // backtrace loads its unwinder on first use, which allocates: done here, not counted
        // as anyone's.
        void* warm[2];
        backtrace(warm, 2);
        // The table is rebuilt each time attribution is switched on, so libraries loaded since the
        // last time are included. One loaded while it is on is not recognized until the next
        // switch.
        driverRangeCount = 0;
        dl_iterate_phdr(CollectDriverRanges, nullptr);
    }
    attributing.store(on);
}

std::uint64_t GameAllocationCount() {
    return gameAllocations.load(std::memory_order_relaxed);
}

std::uint64_t DriverAllocationCount() {
    return driverAllocations.load(std::memory_order_relaxed);
}

bool AllocationTraceWanted() {
    return std::getenv("BENCH_ALLOC_TRACE") != nullptr;
}

void TraceAllocations(bool on) {
    if (on) {
        void* warm[2];
        backtrace(warm, 2);
    }
    tracing.store(on);
}

void PrintAllocationTraces() {
    const int count = std::min(traceCount.load(), kTraces);
    for (int i = 0; i < count; ++i) {
        std::fprintf(stderr, "allocation %d:\n", i);
        // backtrace_symbols_fd writes straight to the descriptor, past stdio, so the heading is
        // flushed first to stay above its frames.
        std::fflush(stderr);
        backtrace_symbols_fd(traces[i].frames, traces[i].depth, STDERR_FILENO);
    }
}

}  // namespace bench
