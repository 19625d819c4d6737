/*
 * Wraps SQLite's default VFS and passes calls through to it, except where a flag in the shared
 * fault state makes a write, sync, truncation or delete fail. Asking for the VFS name registers
 * the wrapper; a database opened with that name gets files whose method table is the one here.
 * Each such file carries the real file behind its own header, and the forwarding functions reach
 * it through that header. The flags are read on each call, so a test can break and repair a
 * database that is already open.
 */
#include "engine/platform/FaultyVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace platform_test {
namespace {

// The wrapper's file: our header, then the real VFS's file in the same allocation.
struct FaultyFile {
    // Has to stay the first member: SQLite passes a pointer to this base, and the functions here
    // cast it back to the whole struct.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_vfs* RealVfs() {
    // Null asks for the default VFS. The wrapper is not registered as the default, so this does
    // not find the wrapper itself.
    static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    return real;
}

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Counted before the faults are looked at, so refused writes count too.
    ++Faults().writesSeen;
    // If several flags are set the first match decides the error, read-only before full before I/O
    // error.
    if (Faults().readOnly)
        return SQLITE_READONLY;
    if (Faults().diskFull)
        return SQLITE_FULL;
    if (Faults().failWrites)
        return SQLITE_IOERR_WRITE;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    // A full disk does not stop a truncation, which needs no new space.
    if (Faults().readOnly || Faults().failWrites)
        return SQLITE_IOERR_TRUNCATE;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    ++Faults().syncsSeen;
    if (Faults().readOnly || Faults().failSyncs)
        return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// The entries are positional. Version 2 adds the shared-memory calls that WAL mode needs; the two
// null entries are the memory-mapping calls of version 3, which SQLite does not use at this
// version.
const sqlite3_io_methods kMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<FaultyFile*>(file);
    // The real file starts right behind the header, in the extra room that szOsFile asks SQLite to
    // allocate.
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    int rc = RealVfs()->xOpen(RealVfs(), name, wrapper->real, flags, outFlags);
    // SQLite calls xClose only when pMethods is set, so a failed open leaves it null.
    wrapper->base.pMethods = wrapper->real->pMethods != nullptr ? &kMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    // Only the read-only fault stops deletes; the other flags let them through.
    if (Faults().readOnly)
        return SQLITE_IOERR_DELETE;
    return RealVfs()->xDelete(RealVfs(), name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return RealVfs()->xAccess(RealVfs(), name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return RealVfs()->xFullPathname(RealVfs(), name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return RealVfs()->xRandomness(RealVfs(), size, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return RealVfs()->xSleep(RealVfs(), micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return RealVfs()->xCurrentTime(RealVfs(), out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return RealVfs()->xGetLastError(RealVfs(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return RealVfs()->xCurrentTimeInt64(RealVfs(), out);
}

sqlite3_vfs* MakeVfs() {
    // SQLite keeps the pointer after registration, so the object must live as long as the process.
    static sqlite3_vfs vfs{};
    sqlite3_vfs* real = RealVfs();
    vfs.iVersion = 2;
    // SQLite allocates this many bytes for each file: with 8-byte pointers, 16 for the header plus
    // whatever the real VFS needs.
    vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = "faulty";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 0 keeps the real VFS as the default, so databases opened without a VFS name see no
    // faults.
    sqlite3_vfs_register(&vfs, 0);
    return &vfs;
}

}  // namespace

VfsFaults& Faults() {
    static VfsFaults faults;
    return faults;
}

const char* FaultyVfsName() {
    // The static runs the registration on the first call only.
    static sqlite3_vfs* vfs = MakeVfs();
    return vfs->zName;
}

}  // namespace platform_test
