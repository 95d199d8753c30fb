/*
 * Begins a transaction on construction, under the store's lock, and ends it through finish(),
 * which commit(), rollback() and the destructor share. m_active records whether an end is still
 * owed; once it is false, finish() returns false without touching the database.
 */
#include "StoreTransaction.h"

#include "SqliteClass.h"
#include "VSQLiteCipherDriver.h"

#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

StoreTransaction::StoreTransaction(SqliteClass& store)
    : m_store(&store),
      m_locker(store.mutex())
{
    QSqlDatabase db = store.database();
    m_active = db.transaction();
    if (!m_active)
        m_error = QStringLiteral("BEGIN:%1").arg(db.lastError().text());
}

StoreTransaction::~StoreTransaction()
{
    if (m_active)
        finish(false);
}

bool StoreTransaction::isActive() const
{
    return m_active;
}

bool StoreTransaction::isOpen() const
{
    if (!m_active)
        return false;
    // SQLite can roll back by itself after some errors, such as a full disk, while m_active stays
    // true; autocommit being on again reveals that.
    const QSqlDatabase db = m_store->database();
    sqlite3* connection = db.driver() ? db.driver()->handle().value<sqlite3*>() : nullptr;
    return connection && !sqlite3_get_autocommit(connection);
}

bool StoreTransaction::commit()
{
    return finish(true);
}

bool StoreTransaction::rollback()
{
    return finish(false);
}

bool StoreTransaction::finish(bool commit)
{
    if (!m_active)
        return false;
    SqliteClass* store = m_store;
    QSqlDatabase db = store->database();
    const bool ok = commit ? db.commit() : db.rollback();
    if (ok) {
        m_active = false;
        return true;
    }
    m_error = QStringLiteral("%1:%2").arg(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"),
                                          db.lastError().text());
    if (commit)
        return false;    // still open: the caller may roll back
    // Cleared even though the rollback failed, so the destructor does not try it again.
    m_active = false;
    return false;
}
