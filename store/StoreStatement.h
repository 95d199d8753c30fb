#pragma once

#include "StoreLock.h"
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

class SqliteClass;

// One statement on the store's connection. Every value that comes from
// outside the program is bound to a "?" placeholder, never pasted into the
// text. The statement holds the store's lock while it lives, so a caller
// that reads rows reads them under the lock.
//
//   StoreStatement st(store, "select queText from tQue where queId = ?", {id});
//   if (!st.exec()) return st.failed(error);   // the call's own reason
//   while (st.next()) list << st.text(0);
//
// A null QString binds NULL; an empty one binds ''.
class StoreStatement
{
public:
    // On `store`'s connection, under its lock.
    StoreStatement(SqliteClass& store, const QString& sql, const QVariantList& values = QVariantList());

    StoreStatement& bind(const QVariant& value);

    // Prepares, binds and runs. On failure keeps "<statement>:<driver text>"
    // (the statement with its "?", no values) as errorText() and returns
    // false.
    bool exec();
    // Runs again with new values in place of the earlier ones; compiles the
    // statement only the first time, for loops over many rows.
    bool exec(const QVariantList& values);
    bool next();

    QVariant value(int column) const;
    QString text(int column) const;
    int toInt(int column) const;

    QSqlQuery& query();

    // Stored texts are never NULL: an empty value is stored as ''.
    static QString nonNull(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

    // Why the last exec() failed ("<statement>:<driver text>"), or empty.
    QString errorText() const { return m_error; }
    // For a store call that failed on this statement: gives errorText() to
    // the caller's `error` (when given) and returns -1.
    int failed(QString* error) const
    {
        if (error)
            *error = m_error;
        return -1;
    }

private:
    void fail();

    StoreLock m_locker;   // released last
    QString m_sql;
    QString m_error;
    QVector<QVariant> m_values;
    QSqlQuery m_query;
    bool m_prepared = false;
};
