#include "engine/platform/PrefsMemory.h"

#include <sqlite3.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/AddressSanitizer.h"

namespace engine::prefs_memory {

namespace {

// Every block starts with a 16-byte header holding its usable size (SQLite asks for it back).
// Sizes go up in steps of 16 bytes to 1 KiB (records, statements), then of 512 bytes to 128 KiB
// (pages, the checkpoint's index of the write-ahead log); blocks up to that come from and go
// back to their class's list, larger ones go to the heap.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kStep = 16;
constexpr std::size_t kFineMax = 1024;
constexpr std::size_t kCoarseStep = 512;
constexpr std::size_t kPooledMax = 128 * 1024;
constexpr std::size_t kFineClasses = kFineMax / kStep;
constexpr std::size_t kClasses = kFineClasses + (kPooledMax - kFineMax) / kCoarseStep;
// Blocks made ahead in every class from 1 to 8 KiB (about 130 KiB): the first checkpoint of a
// session, after some thousand commits, takes two blocks of a size met nowhere else.
constexpr std::size_t kMadeAheadMax = 8192;
constexpr int kMadeAheadPerClass = 2;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* freeLists[kClasses + 1] = {};
std::mutex lock;
std::atomic<std::uint64_t> requests{0};
std::atomic<std::uint64_t> fromHeap{0};
bool installed = false;

std::size_t RoundUp(int size) {
    const auto n = static_cast<std::size_t>(size > 0 ? size : 1);
    const std::size_t step = n <= kFineMax ? kStep : kCoarseStep;
    return (n + step - 1) / step * step;
}

// The list of a rounded size up to kPooledMax.
std::size_t ClassOf(std::size_t usable) {
    return usable <= kFineMax ? usable / kStep : kFineClasses + (usable - kFineMax) / kCoarseStep;
}

std::size_t& SizeOf(void* payload) {
    return *reinterpret_cast<std::size_t*>(static_cast<unsigned char*>(payload) - kHeader);
}

void* Allocate(int size) {
    requests.fetch_add(1, std::memory_order_relaxed);
    const std::size_t usable = RoundUp(size);
    if (usable <= kPooledMax) {
        std::lock_guard guard(lock);
        if (FreeBlock* block = freeLists[ClassOf(usable)]) {
            freeLists[ClassOf(usable)] = block->next;
            return block;
        }
    }
    fromHeap.fetch_add(1, std::memory_order_relaxed);
    // malloc's blocks are 16-aligned, so the payload after the header is too.
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + usable));
    if (raw == nullptr)
        return nullptr;
    void* payload = raw + kHeader;
    SizeOf(payload) = usable;
    return payload;
}

void Free(void* p) {
    if (p == nullptr)
        return;
    const std::size_t usable = SizeOf(p);
    if (usable > kPooledMax) {
        std::free(static_cast<unsigned char*>(p) - kHeader);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    std::lock_guard guard(lock);
    block->next = freeLists[ClassOf(usable)];
    freeLists[ClassOf(usable)] = block;
}

int Size(void* p) {
    return p != nullptr ? static_cast<int>(SizeOf(p)) : 0;
}

void* Reallocate(void* p, int size) {
    if (p != nullptr && RoundUp(size) <= SizeOf(p))
        return p;
    void* grown = Allocate(size);
    if (grown != nullptr && p != nullptr) {
        std::memcpy(grown, p, SizeOf(p));
        Free(p);
    }
    return grown;
}

int Roundup(int size) {
    return static_cast<int>(RoundUp(size));
}

int Init(void*) {
    for (std::size_t usable = kFineMax + kCoarseStep; usable <= kMadeAheadMax;
         usable += kCoarseStep) {
        for (int i = 0; i < kMadeAheadPerClass; ++i) {
            auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + usable));
            if (raw == nullptr)
                return SQLITE_NOMEM;
            void* payload = raw + kHeader;
            SizeOf(payload) = usable;
            Free(payload);
        }
    }
    return SQLITE_OK;
}

void Shutdown(void*) {}

const sqlite3_mem_methods kMethods = {Allocate, Free, Reallocate, Size,
                                      Roundup,  Init, Shutdown,   nullptr};

}  // namespace

bool Install() {
#if !RAGMERGE_ADDRESS_SANITIZER
    static const bool done = [] {
        // Answers SQLITE_MISUSE once SQLite is initialized: its blocks then stay the system's.
        installed = sqlite3_config(SQLITE_CONFIG_MALLOC, &kMethods) == SQLITE_OK;
        return installed;
    }();
    return done;
#else
    return false;
#endif
}

// Before main, so that no use of SQLite comes first (a test's own VFS, a tool's reads).
[[maybe_unused]] const bool installedEarly = Install();

Stats GetStats() {
    return {requests.load(std::memory_order_relaxed), fromHeap.load(std::memory_order_relaxed)};
}

bool Installed() {
    return installed;
}

}  // namespace engine::prefs_memory
