#include "StorePassCache.h"

#include "SqliteClass.h"
#include "StoreLock.h"
#include "VSQLiteCipherDriver.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace {

QMutex g_passLock;
int g_passes = 0;
qint64 g_before = 0;   // the size to give back; 0: none read

sqlite3* storeHandle()
{
    const QSqlDatabase db = SqliteClass::getInstance()->database();
    // The driver's handle() carries its engine connection.
    return db.driver() ? qvariant_cast<sqlite3*>(db.driver()->handle()) : nullptr;
}

void setCacheSize(sqlite3* db, qint64 size)
{
    const QByteArray sql = "PRAGMA cache_size=" + QByteArray::number(size);
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

} // namespace

StorePassCache::StorePassCache()
{
    QMutexLocker locker(&g_passLock);
    if (g_passes++ > 0)
        return;
    StoreLock store(SqliteClass::getInstance()->mutex());
    sqlite3* db = storeHandle();
    sqlite3_stmt* st = nullptr;
    g_before = 0;
    if (db && sqlite3_prepare_v2(db, "PRAGMA cache_size", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        g_before = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (g_before != 0)
        setCacheSize(db, -kPassCacheKiB);
}

StorePassCache::~StorePassCache()
{
    QMutexLocker locker(&g_passLock);
    if (--g_passes > 0 || g_before == 0)
        return;
    StoreLock store(SqliteClass::getInstance()->mutex());
    // A bank opened again meanwhile has its own cache size already.
    if (sqlite3* db = storeHandle())
        setCacheSize(db, g_before);
    g_before = 0;
}
