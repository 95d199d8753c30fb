#pragma once

#include "RecordStore.h"
#include "StoreOutcome.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSqlQuery;
class SqlRunner;

// The rows an account keeps, as a select's column: its figure and the
// changes noted and not yet settled into it; the account's id bound twice.
#define KESTROVA_ACCOUNT_ROWS                                                                                          \
    "COALESCE((SELECT stored FROM record_counts WHERE account_id = ?), 0) + "                                          \
    "COALESCE((SELECT SUM(changed) FROM record_count_changes WHERE account_id = ?), 0)"

// Where SQLite and PostgreSQL differ, and nowhere else: chosen once, from
// the settings, when the store is made. Each difference is a call here,
// said beside it. The same on both, and so not here: every statement the
// domain stores run, with their upserts (INSERT ... ON CONFLICT ... DO
// UPDATE, SQLite 3.24 and later) and rows compared as tuples, and the
// times kept as UTC text that sorts.
class SqlDialect : public StoreOutcome
{
public:
    // A postgresql:// address in `databaseUrl`: PostgreSQL; empty: SQLite
    // in `dataDir`/kestrova-server.db.
    static std::unique_ptr<SqlDialect> choose(const QString& dataDir, const QString& databaseUrl);
    virtual ~SqlDialect() = default;
    // The two (SqliteDialect.cpp, PostgresDialect.cpp).
    static std::unique_ptr<SqlDialect> sqlite(const QString& dataDir);
    static std::unique_ptr<SqlDialect> postgres(const QString& databaseUrl);

    // The store's name in `check`.
    virtual QString name() const = 0;

    // Connections. SQLite keeps its file in the data folder, made here the
    // owner's only, and opens it in WAL mode with a busy wait; PostgreSQL is
    // reached at its address, giving up after 5 s. `unreachable` is the
    // reason open() gives when the first connection fails.
    virtual bool prepare(QString* error) = 0;
    virtual QSqlDatabase addConnection(const QString& name) const = 0;
    virtual void opened(QSqlDatabase& db) const = 0;
    virtual QString unreachable() const = 0;

    // Transactions. SQLite's begin takes the write lock at once (BEGIN
    // IMMEDIATE): a deferred transaction that reads first cannot take it
    // once another writer has committed. PostgreSQL's are the driver's.
    virtual bool begin(QSqlDatabase& db) const = 0;
    virtual bool commit(QSqlDatabase& db) const = 0;
    virtual void rollback(QSqlDatabase& db) const = 0;

    // The schema. The steps differ in how a row gets its id and in one
    // unlogged table; servers sharing a PostgreSQL database take the steps
    // one at a time under an advisory lock, while one SQLite file has one
    // server and BEGIN IMMEDIATE holds its writers off.
    virtual QList<QStringList> migrationSteps() const = 0;
    // A statement counting the tables named by its one value, so that the
    // version table is made only when missing (PostgreSQL notes every
    // CREATE TABLE IF NOT EXISTS of a table that is there).
    virtual QString tableCount() const = 0;
    // Within the schema's transaction, before the version table is read.
    virtual bool lockSchema(QSqlQuery& query) const = 0;

    // Writers. SQLite has one writer at a time: its uploads are written by
    // one thread on one connection, whose pages stay cached, and those
    // that wait go together, up to a bound of rows, into the next
    // transaction, with one commit for all and each failing with it.
    // PostgreSQL writes each in a transaction of its own, side by side, on
    // the thread that asks. `write`, of about `rows` rows, runs inside that
    // transaction.
    virtual Outcome writeTogether(SqlRunner& sql, int rows, const std::function<Outcome()>& write) = 0;
    // Before the store closes: the write under way ends, and those waiting
    // are answered Unavailable.
    virtual void endWrites() {}
    // Around each transaction and each write outside one: SQLite's writers
    // take turns in the order they come; PostgreSQL's write side by side.
    virtual void takeWriteTurn() {}
    virtual void endWriteTurn() {}

    // Many rows in one statement. SQLite binds them value by value, in
    // VALUES lists of a few sizes, each kept prepared (an empty text
    // here). PostgreSQL takes each column as one array: a statement of any
    // number of rows is one prepared statement, and the database reads a
    // dozen values, not hundreds. A FROM item of the arrays, bound as
    // arrayText() in `types`' order, whose columns are a0, a1, ...
    virtual QString arrayRows(const QStringList& types) const
    {
        Q_UNUSED(types)
        return QString();
    }
    // An array's text as PostgreSQL reads it: every item quoted, so that no
    // text is taken for NULL or splits.
    static QString arrayText(const QStringList& items);

    // The records' upsert as it runs here, and what follows it. PostgreSQL's
    // statement counts the rows it added itself, which a statement
    // trigger's transition table made twice as dear: `alone`, a statement
    // that commits on its own, adds them to the account's figure, whose
    // row is then locked only while it runs; within a transaction, it
    // notes them, so that the figure's row is not held until the
    // transaction ends. SQLite's one writer adds the upsert's new rows
    // (`added`, known from the keys it read before) to the account's
    // figure in one statement: a trigger ran a statement for every row.
    virtual QString countingUpsert(const QString& upsert, bool alone) const
    {
        Q_UNUSED(alone)
        return upsert;
    }
    // Where true, the counting upsert also ends the upload whose ticket is
    // bound first (0: none), in the transaction of its rows: PostgreSQL's
    // registration goes in the commit that a download's snapshot sees
    // whole or not at all, a round trip fewer for every upload. SQLite's
    // clock is ended by endUpload() once its writer has committed.
    virtual bool upsertEndsUpload() const { return false; }
    // Where true, an upload that writes in one statement needs no
    // transaction around it: PostgreSQL's statement is atomic, and a read
    // before it sees outside a transaction what it would see within one
    // (each statement its own snapshot, no locks), so one batch saves a
    // BEGIN and a COMMIT. SQLite's writer shares one transaction among
    // the uploads that wait.
    virtual bool oneWriteNeedsNoTransaction() const { return false; }
    virtual Outcome noteAdded(SqlRunner& sql, qint64 account, qint64 added)
    {
        Q_UNUSED(sql)
        Q_UNUSED(account)
        Q_UNUSED(added)
        return Done;
    }

    // The upload clock: the time an upload's records are stored at, and
    // how far a download may read. SQLite's is this process's clock, as
    // one server owns the file. PostgreSQL's is the database's, as every
    // server on it must agree: each upload registers in uploads_in_flight
    // (committed before its records), and a download's horizon stays
    // before every upload still registered.
    // Where the account's rows are read with the time, `rows` (given) gets
    // them; otherwise -1. So with the machine's read mark (`mark`, given),
    // where it is kept in the database.
    virtual Outcome beginUpload(SqlRunner& sql, qint64 account, const QString& subject, QString& storedAt,
                                qint64& ticket, qint64* rows, RecordStore::MarkRead* mark) = 0;
    virtual void endUpload(SqlRunner& sql, qint64 ticket) = 0;
    // `newest`, given where readsNewestWithHorizon(), gets the subject's
    // newest stored time from the same statement: PostgreSQL reads both
    // in one snapshot, a round trip fewer for every download. SQLite's
    // horizon is this process's clock, read apart from the records.
    virtual Outcome readHorizon(SqlRunner& sql, qint64 account, const QString& subject, QString& horizon,
                                QString* newest = nullptr) = 0;
    virtual bool readsNewestWithHorizon() const { return false; }

    // Read marks. SQLite keeps them in this process's memory, so that a
    // download does not wait for the writers' lock (after a restart an
    // upload without a mark answers with its own time); PostgreSQL keeps
    // them in read_marks, where every server on the database finds them.
    virtual Outcome setReadMark(SqlRunner& sql, qint64 account, const QString& subject, const QString& machine,
                                const QString& mark) = 0;
    virtual Outcome readMark(SqlRunner& sql, qint64 account, const QString& subject, const QString& machine,
                             QString& mark) = 0;
};
