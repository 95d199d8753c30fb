#include "CipherVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace {

const char kVfsName[] = "kestrova-cipher";

sqlite3_vfs g_vfs;
bool g_registered = false;

} // namespace

namespace CipherVfs {

const char* name() { return kVfsName; }

int registerVfs()
{
    if (g_registered)
        return SQLITE_OK;
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    if (!base)
        return SQLITE_ERROR;
    g_vfs = *base;
    g_vfs.zName = kVfsName;
    g_vfs.pNext = nullptr;
    int rc = sqlite3_vfs_register(&g_vfs, 0);
    if (rc == SQLITE_OK)
        g_registered = true;
    return rc;
}

int key(sqlite3* db, const void* k, int nKey) { return keyV2(db, "main", k, nKey); }
int keyV2(sqlite3*, const char*, const void*, int) { return 0; }
int rekey(sqlite3* db, const void* k, int nKey) { return rekeyV2(db, "main", k, nKey); }
int rekeyV2(sqlite3*, const char*, const void*, int) { return 0; }

} // namespace CipherVfs
