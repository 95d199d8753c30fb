#pragma once

#include "StoreLock.h"

#include <QString>

class SqliteClass;

// A transaction on the store's connection. Holds the store's lock from
// begin to end, so no other thread's statement lands inside it. Rolled back
// when it goes out of scope uncommitted.
class StoreTransaction
{
public:
    // On `store`'s connection.
    explicit StoreTransaction(SqliteClass& store);
    ~StoreTransaction();

    // Whether BEGIN succeeded; when not, errorText() says why.
    bool isActive() const;
    // Whether the engine still holds it open: on a full disk or an I/O
    // error it may roll the whole transaction back by itself, and each
    // statement after that would be a transaction of its own.
    bool isOpen() const;
    bool commit();
    bool rollback();
    // Why BEGIN, COMMIT or ROLLBACK failed, or empty.
    QString errorText() const { return m_error; }

private:
    bool finish(bool commit);

    SqliteClass* m_store;
    StoreLock m_locker;
    bool m_active = false;
    QString m_error;
};
