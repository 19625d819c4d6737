#include "engine/physics/BulletBlocks.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/AddressSanitizer.h"

namespace engine::bullet_blocks {

namespace {

// Every block starts with a 16-byte header: its size class (0: not pooled, the heap pointer
// follows), so that a freed block finds its list without a size.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 64;  // pooled up to 1 KiB: bodies, shapes, proxies, nodes
constexpr std::uint32_t kUnpooled = 0;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* freeLists[kClasses + 1] = {};
std::size_t blocksMade[kClasses + 1] = {};
std::atomic_flag lock = ATOMIC_FLAG_INIT;
std::atomic<std::uint64_t> requests{0};
std::atomic<std::uint64_t> fromHeap{0};
bool installed = false;

struct Guard {
    Guard() {
        while (lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Guard() { lock.clear(std::memory_order_release); }
};

// Unused where the sanitizer keeps Bullet on the system allocator.
[[maybe_unused]] void* Allocate(std::size_t size, int alignment) {
    requests.fetch_add(1, std::memory_order_relaxed);
    const std::size_t cls = (size + kStep - 1) / kStep;
    if (alignment <= static_cast<int>(kStep) && cls >= 1 && cls <= kClasses) {
        {
            Guard guard;
            if (FreeBlock* block = freeLists[cls]) {
                freeLists[cls] = block->next;
                return block;
            }
        }
        fromHeap.fetch_add(1, std::memory_order_relaxed);
        // A run of blocks at once, a quarter of those of this size made so far: a later peak a
        // little above the earlier ones finds its blocks waiting. malloc's blocks are 16-aligned,
        // so every payload after its header is too. Pooled blocks never go back to the heap.
        Guard guard;
        const std::size_t blockSize = kHeader + cls * kStep;
        const std::size_t count = blocksMade[cls] / 4 > 4 ? blocksMade[cls] / 4 : 4;
        auto* run = static_cast<unsigned char*>(std::malloc(blockSize * count));
        if (run == nullptr)
            return nullptr;
        blocksMade[cls] += count;
        const auto tag = static_cast<std::uint32_t>(cls);
        for (std::size_t i = 0; i < count; ++i) {
            unsigned char* raw = run + i * blockSize;
            std::memcpy(raw, &tag, sizeof tag);
            if (i > 0) {
                auto* block = reinterpret_cast<FreeBlock*>(raw + kHeader);
                block->next = freeLists[cls];
                freeLists[cls] = block;
            }
        }
        return run + kHeader;
    }
    fromHeap.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = alignment > static_cast<int>(kStep) ? alignment : kStep;
    auto* raw = static_cast<unsigned char*>(std::malloc(size + align + kHeader));
    if (raw == nullptr)
        return nullptr;
    auto at = reinterpret_cast<std::uintptr_t>(raw) + kHeader;
    at = (at + align - 1) / align * align;
    auto* payload = reinterpret_cast<unsigned char*>(at);
    std::memcpy(payload - kHeader, &kUnpooled, sizeof kUnpooled);
    std::memcpy(payload - sizeof(void*), &raw, sizeof raw);
    return payload;
}

[[maybe_unused]] void Free(void* p) {
    if (p == nullptr)
        return;
    auto* payload = static_cast<unsigned char*>(p);
    std::uint32_t cls = 0;
    std::memcpy(&cls, payload - kHeader, sizeof cls);
    if (cls == kUnpooled) {
        void* raw = nullptr;
        std::memcpy(&raw, payload - sizeof(void*), sizeof raw);
        std::free(raw);
        return;
    }
    auto* block = reinterpret_cast<FreeBlock*>(payload);
    Guard guard;
    block->next = freeLists[cls];
    freeLists[cls] = block;
}

#if !RAGMERGE_ADDRESS_SANITIZER
// Before any Bullet object exists: a block must be freed by the allocator that made it.
[[maybe_unused]] const bool install = [] {
    btAlignedAllocSetCustomAligned(Allocate, Free);
    installed = true;
    return true;
}();
#endif

}  // namespace

Stats GetStats() {
    return {requests.load(std::memory_order_relaxed), fromHeap.load(std::memory_order_relaxed)};
}

bool Installed() {
    return installed;
}

}  // namespace engine::bullet_blocks
