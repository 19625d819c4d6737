#include "bench/core/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

constinit std::atomic<std::uint64_t> allocations{0};

constexpr int kTraces = 1024;
constexpr int kDepth = 20;
struct Trace {
    void* frames[kDepth];
    int depth;
};
Trace traces[kTraces];
std::atomic<int> traceCount{0};
std::atomic<bool> tracing{false};
thread_local bool inTrace = false;

void Record() {
    if (!tracing.load(std::memory_order_relaxed) || inTrace)
        return;
    const int slot = traceCount.fetch_add(1);
    if (slot >= kTraces)
        return;
    inTrace = true;
    traces[slot].depth = backtrace(traces[slot].frames, kDepth);
    inTrace = false;
}

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}

void* OrThrow(void* p) {
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

}  // namespace

namespace bench {

std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

bool AllocationTraceWanted() {
    return std::getenv("BENCH_ALLOC_TRACE") != nullptr;
}

void TraceAllocations(bool on) {
    if (on) {
        // backtrace loads its unwinder on first use, which allocates: done here, not traced.
        void* warm[2];
        backtrace(warm, 2);
    }
    tracing.store(on);
}

void PrintAllocationTraces() {
    const int count = std::min(traceCount.load(), kTraces);
    for (int i = 0; i < count; ++i) {
        std::fprintf(stderr, "allocation %d:\n", i);
        std::fflush(stderr);
        backtrace_symbols_fd(traces[i].frames, traces[i].depth, STDERR_FILENO);
    }
}

}  // namespace bench

void* operator new(std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new[](std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return OrThrow(AllocateAligned(size, align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return OrThrow(AllocateAligned(size, align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
