#pragma once

#include <atomic>

namespace platform_test {

// An SQLite VFS over the default one whose writes, syncs and truncations can be made to fail,
// as a full disk, a failing device or a file system remounted read-only would.
struct VfsFaults {
    std::atomic<bool> failWrites{false};  // every write answers an I/O error
    std::atomic<bool> failSyncs{false};   // every fsync answers an I/O error
    std::atomic<bool> diskFull{false};    // every write answers "database or disk is full"
    std::atomic<bool> readOnly{false};    // writes, syncs and truncations answer read-only
    std::atomic<int> writesSeen{0};
    std::atomic<int> syncsSeen{0};

    void Clear() { failWrites = failSyncs = diskFull = readOnly = false; }
};

// Registers the VFS once (not as the default) and answers its name; faults are process-wide.
const char* FaultyVfsName();
VfsFaults& Faults();

}  // namespace platform_test
