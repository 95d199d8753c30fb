#pragma once

#include "SqlDialect.h"
#include "StoreOutcome.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class QSqlError;
class QSqlQuery;

// The SQL under every store of the server: each worker thread's own
// connection, opened at its first call and again after a failure (so a
// database that restarts is found again without restarting the server; a
// statement or transaction that finds its connection lost runs once more
// on a new one, where nothing of it can have taken effect),
// its statements kept prepared for the next call, a failure logged by its
// first line only and answered Unavailable, and the rows handed on one by
// one. What SQLite and PostgreSQL do differently is its dialect's.
class SqlRunner : public StoreOutcome
{
public:
    // `databaseUrl` empty: SQLite in `dataDir`/kestrova-server.db.
    SqlRunner(const QString& dataDir, const QString& databaseUrl);
    ~SqlRunner();

    // Opens the store and brings its schema up to date.
    bool open(QString* error);
    SqlDialect& dialect() { return *m_dialect; }

    // A row of a result, read by position in the statement's columns.
    using RowReader = std::function<void(const QSqlQuery& row)>;

    // Runs `statement` with `values` bound in order; `affected` gets how
    // many rows it changed.
    Outcome exec(const QString& statement, const QVariantList& values = QVariantList(), int* affected = nullptr);
    // Runs `statement` with what `bind` binds on it by position: many rows'
    // values without a list of them.
    using Binder = std::function<void(QSqlQuery& query)>;
    Outcome execBinding(const QString& statement, const Binder& bind);
    // Hands every row of the result to `read`, in order.
    Outcome select(const QString& statement, const QVariantList& values, const RowReader& read);
    // The first row only (`read` may be empty); NotFound when there is none.
    Outcome selectOne(const QString& statement, const QVariantList& values, const RowReader& read);
    // Every row as `map` makes it, appended to `out`.
    template <typename Row>
    Outcome selectRows(const QString& statement, const QVariantList& values, QList<Row>& out,
                       Row (*map)(const QSqlQuery&))
    {
        return select(statement, values, [&](const QSqlQuery& row) { out << map(row); });
    }

    // `work` in one transaction on this thread's connection: committed when
    // it answers Done, rolled back otherwise. Once a statement within it
    // has failed, the others answer Unavailable without running, and the
    // connection is opened again at the next call. `work` runs a second
    // time only when the connection was lost before any of its statements
    // succeeded.
    Outcome transaction(const std::function<Outcome()>& work);

    // A null text would bind as NULL, which the columns refuse and no time
    // is after.
    static QString text(const QString& value);

private:
    struct Connection;
    // This thread's connection, open; null when it cannot be opened.
    Connection* connection();
    // Closes it and forgets its statements: opened again at this thread's
    // next call.
    void drop(Connection& connection);
    // Whether `error` came from a connection the database no longer holds,
    // rather than from the statement.
    bool lost(Connection& connection, const QSqlError& error);
    // Prepares, binds and runs `statement` through the connection's kept
    // statement, hands the result to `read` and then lets it go (SQLite
    // would otherwise keep a read snapshot open).
    Outcome run(const QString& statement, const Binder& bind, const std::function<Outcome(QSqlQuery&)>& read);
    Outcome run(const QString& statement, const QVariantList& values,
                const std::function<Outcome(QSqlQuery&)>& read);
    bool migrate(QSqlDatabase& db, QString* error);

    std::unique_ptr<SqlDialect> m_dialect;
    QString m_prefix;
    QMutex m_mutex;
    // By connection name (under m_mutex); each is only touched by its own
    // thread, and by the destructor.
    QHash<QString, Connection*> m_connections;
};
