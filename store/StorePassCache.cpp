#include "StorePassCache.h"

#include "SqliteClass.h"
#include "StoreLock.h"
#include "VSQLiteCipherDriver.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace {

// The passes running on one store.
struct Passes
{
    int count = 0;
    qint64 before = 0;   // the size to give back; 0: none read
};

QMutex g_passLock;
QHash<const SqliteClass*, Passes> g_passes;

sqlite3* storeHandle(SqliteClass& store)
{
    const QSqlDatabase db = store.database();
    // The driver's handle() carries its engine connection.
    return db.driver() ? qvariant_cast<sqlite3*>(db.driver()->handle()) : nullptr;
}

void setCacheSize(sqlite3* db, qint64 size)
{
    const QByteArray sql = "PRAGMA cache_size=" + QByteArray::number(size);
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

} // namespace

StorePassCache::StorePassCache(SqliteClass& store)
    : m_store(store)
{
    QMutexLocker locker(&g_passLock);
    Passes& passes = g_passes[&m_store];
    if (passes.count++ > 0)
        return;
    // Both ends take g_passLock before the store's lock.
    StoreLock lock(m_store.mutex());
    sqlite3* db = storeHandle(m_store);
    sqlite3_stmt* st = nullptr;
    passes.before = 0;
    if (db && sqlite3_prepare_v2(db, "PRAGMA cache_size", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        passes.before = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    // SQLite reads a negative cache_size as KiB, so -2048 means 2 MiB; a positive one counts
    // pages.
    if (passes.before != 0)
        setCacheSize(db, -kPassCacheKiB);
}

StorePassCache::~StorePassCache()
{
    QMutexLocker locker(&g_passLock);
    Passes& passes = g_passes[&m_store];
    if (--passes.count > 0)
        return;
    // Copied first, because remove() destroys the entry that passes refers to.
    const qint64 before = passes.before;
    g_passes.remove(&m_store);
    if (before == 0)
        return;
    StoreLock lock(m_store.mutex());
    // A bank opened again meanwhile has its own cache size already.
    if (sqlite3* db = storeHandle(m_store))
        setCacheSize(db, before);
}
