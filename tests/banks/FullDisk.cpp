/*
 * Wraps SQLite's default file system in a layer that is registered as the new default. Each open
 * file is a Layer with the base system's own file object behind it, and calls are passed on to
 * that object. While the disk is full, layerWrite() and layerFileControl() ask fullFor() and
 * answer SQLITE_FULL instead of letting a file grow. The state is a flag plus a path filter, both
 * set by setFull(). A database keeps the file system it was opened with, so install() has to come
 * before the opening.
 */
#include "FullDisk.h"

#include <sqlite3.h>

#include <QMutex>

#include <atomic>
#include <cstring>

namespace {

// Atomic, so that file calls take the mutex for g_only just while the disk is full.
std::atomic<bool> g_full{false};
QMutex g_onlyLock;
QByteArray g_only;
sqlite3_vfs* g_base = nullptr;
// SQLite keeps pointers to this table and to g_methods, so both need static storage.
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// One open file as SQLite sees it. SQLite allocates the memory, szOsFile bytes, and the base
// system's file object lies directly behind this struct.
struct Layer
{
    // Must stay the first member: SQLite passes sqlite3_file pointers, and the casts to Layer rely
    // on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;
    // Valid until the file is closed; null for a temporary file.
    const char* name;
};

bool fullFor(const char* name)
{
    if (!g_full.load())
        return false;
    // Held through the search, since setFull() may replace the bytes meanwhile. An empty filter
    // matches all files, a set one never matches a temporary file without a name. With
    // ".review.db", "a.review.db-journal" is full and "a.db" is not.
    QMutexLocker locker(&g_onlyLock);
    return g_only.isEmpty() || (name && std::strstr(name, g_only.constData()));
}

sqlite3_file* realOf(sqlite3_file* f)
{
    return reinterpret_cast<Layer*>(f)->real;
}

int layerClose(sqlite3_file* f)
{
    sqlite3_file* r = realOf(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int layerRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off)
{
    return realOf(f)->pMethods->xRead(realOf(f), buf, amt, off);
}
int layerWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off)
{
    sqlite3_file* r = realOf(f);
    // Compares the end of the write with the present size. In a file of 8192 bytes, 4096 bytes at
    // offset 4096 end at 8192 and pass; at offset 8192 they would end at 12288 and are refused
    // whole. A size that cannot be read counts as full.
    if (fullFor(reinterpret_cast<Layer*>(f)->name)) {
        sqlite3_int64 size = 0;
        if (r->pMethods->xFileSize(r, &size) != SQLITE_OK || off + amt > size)
            return SQLITE_FULL;
    }
    return r->pMethods->xWrite(r, buf, amt, off);
}
int layerTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int layerSync(sqlite3_file* f, int flags)
{
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int layerFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int layerLock(sqlite3_file* f, int level)
{
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int layerUnlock(sqlite3_file* f, int level)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int layerCheckReservedLock(sqlite3_file* f, int* out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int layerFileControl(sqlite3_file* f, int op, void* arg)
{
    // A size hint makes room ahead of the writes: none on a full disk.
    if (op == SQLITE_FCNTL_SIZE_HINT && fullFor(reinterpret_cast<Layer*>(f)->name))
        return SQLITE_FULL;
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int layerSectorSize(sqlite3_file* f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int layerDeviceCharacteristics(sqlite3_file* f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

int layerOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* layer = reinterpret_cast<Layer*>(f);
    // The room behind the struct was reserved through szOsFile in doInstall().
    layer->real = reinterpret_cast<sqlite3_file*>(layer + 1);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. It therefore stays
    // null until the base has set its own, so that layerClose() runs exactly when there is a base
    // file to close.
    layer->base.pMethods = nullptr;
    layer->name = name;
    // Zeroed so that pMethods reads as null if the base fails before setting it.
    std::memset(layer->real, 0, size_t(g_base->szOsFile));
    const int rc = g_base->xOpen(g_base, name, layer->real, flags, outFlags);
    // No shared memory or mapping: the files are reached by reads and
    // writes only (version 1), as the cipher layer reaches them.
    if (layer->real->pMethods)
        layer->base.pMethods = &g_methods;
    return rc;
}
// These calls hand on g_base, not the table they were called with, because the base's functions
// expect their own.
int layerDelete(sqlite3_vfs*, const char* z, int sync) { return g_base->xDelete(g_base, z, sync); }
int layerAccess(sqlite3_vfs*, const char* z, int flags, int* out) { return g_base->xAccess(g_base, z, flags, out); }
int layerFullPathname(sqlite3_vfs*, const char* z, int n, char* out) { return g_base->xFullPathname(g_base, z, n, out); }
void* layerDlOpen(sqlite3_vfs*, const char* z) { return g_base->xDlOpen(g_base, z); }
void layerDlError(sqlite3_vfs*, int n, char* z) { g_base->xDlError(g_base, n, z); }
void (*layerDlSym(sqlite3_vfs*, void* h, const char* z))(void) { return g_base->xDlSym(g_base, h, z); }
void layerDlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int layerRandomness(sqlite3_vfs*, int n, char* z) { return g_base->xRandomness(g_base, n, z); }
int layerSleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int layerCurrentTime(sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); }
int layerGetLastError(sqlite3_vfs*, int n, char* z) { return g_base->xGetLastError ? g_base->xGetLastError(g_base, n, z) : 0; }
int layerCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_base->xCurrentTimeInt64(g_base, t); }

int doInstall()
{
    // Has to be looked up before the registration below; afterwards the default is this layer,
    // which would then forward to itself.
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base)
        return SQLITE_ERROR;
    g_methods = sqlite3_io_methods{};
    g_methods.iVersion = 1;
    g_methods.xClose = layerClose;
    g_methods.xRead = layerRead;
    g_methods.xWrite = layerWrite;
    g_methods.xTruncate = layerTruncate;
    g_methods.xSync = layerSync;
    g_methods.xFileSize = layerFileSize;
    g_methods.xLock = layerLock;
    g_methods.xUnlock = layerUnlock;
    g_methods.xCheckReservedLock = layerCheckReservedLock;
    g_methods.xFileControl = layerFileControl;
    g_methods.xSectorSize = layerSectorSize;
    g_methods.xDeviceCharacteristics = layerDeviceCharacteristics;

    g_vfs = sqlite3_vfs{};
    g_vfs.iVersion = 2;
    // Room for both objects: with a Layer of 24 bytes and a base file of 120, SQLite allocates 144
    // per file.
    g_vfs.szOsFile = int(sizeof(Layer)) + g_base->szOsFile;
    g_vfs.mxPathname = g_base->mxPathname;
    g_vfs.zName = "kestrova-fulldisk";
    g_vfs.xOpen = layerOpen;
    g_vfs.xDelete = layerDelete;
    g_vfs.xAccess = layerAccess;
    g_vfs.xFullPathname = layerFullPathname;
    g_vfs.xDlOpen = layerDlOpen;
    g_vfs.xDlError = layerDlError;
    g_vfs.xDlSym = layerDlSym;
    g_vfs.xDlClose = layerDlClose;
    g_vfs.xRandomness = layerRandomness;
    g_vfs.xSleep = layerSleep;
    g_vfs.xCurrentTime = layerCurrentTime;
    g_vfs.xGetLastError = layerGetLastError;
    // xCurrentTimeInt64 exists from version 2 on. Without it in the base the layer reports version
    // 1, and SQLite uses xCurrentTime.
    g_vfs.xCurrentTimeInt64 = g_base->iVersion >= 2 && g_base->xCurrentTimeInt64 ? layerCurrentTimeInt64 : nullptr;
    if (!g_vfs.xCurrentTimeInt64)
        g_vfs.iVersion = 1;
    return sqlite3_vfs_register(&g_vfs, 1);
}

} // namespace

bool FullDisk::install()
{
    // The static keeps the first result for later calls. A second doInstall() would find this
    // layer as the default and make it its own base.
    static const int rc = doInstall();
    return rc == SQLITE_OK;
}

void FullDisk::setFull(bool full, const QByteArray& only)
{
    {
        // The filter is stored before the flag is raised, so a write that sees the disk turn full
        // also sees which files are meant.
        QMutexLocker locker(&g_onlyLock);
        g_only = only;
    }
    g_full.store(full);
}

bool FullDisk::isFull()
{
    return g_full.load();
}
