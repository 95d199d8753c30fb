#include "SqlDialect.h"

#include "SqlRunner.h"
#include "StorageMigrations.h"

#include <QDebug>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

namespace {

// The advisory lock that servers sharing a PostgreSQL database take around
// their schema steps ("Kestrova" in ASCII): the same in every release.
const qint64 kMigrationLock = Q_INT64_C(0x4b657374726f7661);

// The notes of changes to an account's row figure that a registering
// upload leaves for later: settling each as it came cost every upload a
// write to the figure's row.
const int kNotesSettled = 8;

// PostgreSQL's clock as the times are stored: UTC to the millisecond,
// which sorts as text. Every server on one database takes its upload times
// and read marks from it, never from its own clock.
#define KESTROVA_PG_TIME(t) "to_char((" t ") AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.MS')"
// An upload registered longer ago than this belongs to a server that
// stopped in its middle: far beyond any upload within the body cap and the
// timeouts. Until then it holds its subject's read marks back, and the
// records stored meanwhile are downloaded again.
#define KESTROVA_PG_STALE KESTROVA_PG_TIME("clock_timestamp() - interval '10 minutes'")

// PostgreSQL at a postgresql:// address, which several servers may share:
// the database's clock and tables hold what they must agree on.
class PostgresDialect : public SqlDialect
{
public:
    explicit PostgresDialect(const QString& databaseUrl) : m_url(databaseUrl) {}

    QString name() const override { return QStringLiteral("PostgreSQL"); }
    bool prepare(QString*) override { return true; }

    QSqlDatabase addConnection(const QString& name) const override
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const QUrl url(m_url);
        const QUrlQuery query(url);
        // A socket folder may be given as ?host=/path.
        db.setHostName(query.hasQueryItem(QStringLiteral("host")) ? query.queryItemValue(QStringLiteral("host"))
                                                                     : url.host());
        if (url.port() > 0)
            db.setPort(url.port());
        db.setUserName(url.userName());
        db.setPassword(url.password());
        db.setDatabaseName(url.path().mid(1));
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        return db;
    }

    void opened(QSqlDatabase&) const override {}
    QString unreachable() const override { return QStringLiteral("无法连接数据库"); }

    bool begin(QSqlDatabase& db) const override { return db.transaction(); }
    bool commit(QSqlDatabase& db) const override { return db.commit(); }
    void rollback(QSqlDatabase& db) const override { db.rollback(); }

    QList<QStringList> migrationSteps() const override { return StorageMigrations::steps(true); }
    QString tableCount() const override
    {
        return QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema() "
                              "AND tablename = ?");
    }

    bool lockSchema(QSqlQuery& query) const override
    {
        // PostgreSQL's CREATE TABLE IF NOT EXISTS is no guard against
        // another session creating the table at the same moment. The lock
        // goes with the transaction.
        return query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kMigrationLock));
    }

    Outcome writeTogether(SqlRunner& sql, int, const std::function<Outcome()>& write) override
    {
        return sql.transaction(write);
    }

    QString arrayRows(const QStringList& types) const override
    {
        // The arrays are all as long as the rows, so they unnest in step
        // side by side in a select list. Not as unnest(a, b, ...) in FROM:
        // that collects each array's rows in a store of its own, and their
        // first blocks together cost every upload a heap grown and given
        // back to the system.
        QStringList columns;
        for (int i = 0; i < types.size(); ++i)
            columns << QStringLiteral("unnest(CAST(? AS %1[])) AS a%2").arg(types.at(i)).arg(i);
        return QStringLiteral("(SELECT %1) AS rows").arg(columns.join(QStringLiteral(", ")));
    }

    QString countingUpsert(const QString& upsert, bool alone) const override
    {
        // A row the upsert added has no deleting or locking transaction;
        // one that met its key was locked by this one before its update.
        // Rows sent again unchanged are not returned at all.
        // The figure's row is locked last, once the rows are, and the
        // statement commits at once: two uploads of an account never wait
        // for each other the other way round.
        const QString added = QStringLiteral("SELECT account_id, COUNT(*) FROM written WHERE added GROUP BY account_id");
        const QString counted =
            alone ? QStringLiteral("INSERT INTO record_counts (account_id, stored) %1 ON CONFLICT (account_id) "
                                   "DO UPDATE SET stored = record_counts.stored + excluded.stored")
                        .arg(added)
                  : QStringLiteral("INSERT INTO record_count_changes (account_id, changed) %1").arg(added);
        return QStringLiteral("WITH ended AS (DELETE FROM uploads_in_flight WHERE id = ?), "
                              "written AS (%1 RETURNING account_id, xmax = 0 AS added) %2")
            .arg(upsert, counted);
    }

    bool upsertEndsUpload() const override { return true; }
    bool oneWriteNeedsNoTransaction() const override { return true; }

    Outcome beginUpload(SqlRunner& sql, qint64 account, const QString& subject, QString& storedAt,
                        qint64& ticket, qint64* rows, RecordStore::MarkRead* mark) override
    {
        // Committed on its own, before the upload's transaction begins:
        // from then on a download on any server keeps its mark before this
        // upload. Registrations left by a stopped server go with the next
        // one.
        // With it, once the account has a few notes, the changes to its
        // count of rows that uploads noted go into the figure: its row is
        // locked for this statement only, so an upload of the account
        // beside this one waits for it at most that long. A note another
        // settles first is gone when this one reaches it, and one left
        // unsettled still counts where the limit is read, which reads at
        // most a few more.
        const Outcome registered = sql.selectOne(
            QStringLiteral("WITH stale AS (DELETE FROM uploads_in_flight WHERE account_id = ? AND subject = ? "
                           "AND registered_at < " KESTROVA_PG_STALE "), "
                           "due AS (SELECT 1 WHERE (SELECT COUNT(*) FROM (SELECT 1 FROM record_count_changes "
                           "WHERE account_id = ? LIMIT %1) AS few) = %1), "
                           "settled AS (DELETE FROM record_count_changes WHERE account_id = ? "
                           "AND EXISTS (SELECT 1 FROM due) RETURNING account_id, changed), "
                           "figure AS (INSERT INTO record_counts (account_id, stored) "
                           "SELECT account_id, SUM(changed) FROM settled GROUP BY account_id "
                           "ON CONFLICT (account_id) DO UPDATE SET stored = record_counts.stored + excluded.stored) "
                           "INSERT INTO uploads_in_flight (account_id, subject, registered_at) "
                           "VALUES (?, ?, " KESTROVA_PG_TIME("clock_timestamp()") ") RETURNING id")
                .arg(kNotesSettled),
            {account, SqlRunner::text(subject), account, account, account, SqlRunner::text(subject)},
            [&ticket](const QSqlQuery& row) { ticket = row.value(0).toLongLong(); });
        if (registered != Done)
            return Unavailable;
        // Read once the registration has committed: a download that could
        // not see it took its snapshot before this, so before this time.
        // What else the upload needs comes with it, for a statement fewer
        // each: the account's rows, as the upload's transaction would read
        // them (each of its statements sees what was committed before it
        // began), and the machine's read mark, which only its own
        // downloads move and the client downloads before it uploads.
        if (rows)
            *rows = -1;
        QString columns = QStringLiteral(KESTROVA_PG_TIME("clock_timestamp()"));
        QVariantList values;
        if (rows) {
            columns += QStringLiteral(", " KESTROVA_ACCOUNT_ROWS);
            values << account << account;
        }
        if (mark) {
            columns += QStringLiteral(", (SELECT read_to FROM read_marks WHERE account_id = ? AND subject = ? "
                                      "AND machine = ?)");
            values << account << subject << SqlRunner::text(mark->machine);
        }
        const Outcome read = sql.selectOne(QStringLiteral("SELECT ") + columns, values, [&](const QSqlQuery& row) {
            storedAt = row.value(0).toString();
            int at = 1;
            if (rows)
                *rows = row.value(at++).toLongLong();
            if (mark) {
                mark->mark = row.value(at).toString();
                mark->read = true;
            }
        });
        if (read != Done) {
            endUpload(sql, ticket);
            return Unavailable;
        }
        return Done;
    }

    void endUpload(SqlRunner& sql, qint64 ticket) override
    {
        // A registration that cannot be removed now goes stale in time.
        sql.exec(QStringLiteral("DELETE FROM uploads_in_flight WHERE id = ?"), {ticket});
    }

    bool readsNewestWithHorizon() const override { return true; }

    Outcome readHorizon(SqlRunner& sql, qint64 account, const QString& subject, QString& horizon,
                        QString* newest) override
    {
        // One statement in a transaction of its own, whose start comes
        // before its snapshot. The horizon is a millisecond before that
        // start and before the first registered upload. An upload this
        // snapshot sees registered and not yet stored stores at or after
        // its registration; one it does not see registered commits its
        // registration after the snapshot and only then takes its time.
        // Either stores after the horizon; every other upload of the
        // subject is committed and read. So a record that this snapshot
        // does not see, and so not the newest read with it, is stored
        // after the horizon.
        QString read;
        QString columns = QStringLiteral(KESTROVA_PG_TIME("LEAST(transaction_timestamp(), MIN(registered_at)::timestamp "
                                                          "AT TIME ZONE 'UTC') - interval '1 millisecond'"));
        QVariantList values;
        if (newest) {
            columns += QStringLiteral(", (SELECT MAX(stored_at) FROM records WHERE account_id = ? AND subject = ?)");
            values << account << subject;
        }
        values << account << SqlRunner::text(subject);
        const Outcome found = sql.selectOne(
            QStringLiteral("SELECT %1 FROM uploads_in_flight WHERE account_id = ? AND subject = ? "
                           "AND registered_at >= " KESTROVA_PG_STALE).arg(columns),
            values, [&](const QSqlQuery& row) {
                read = row.value(0).toString();
                if (newest)
                    *newest = row.value(1).toString();
            });
        if (found != Done || read.isEmpty()) {
            if (found != Unavailable)
                qWarning() << "storage: the database gave no read horizon";
            return Unavailable;
        }
        horizon = read;
        return Done;
    }

    Outcome setReadMark(SqlRunner& sql, qint64 account, const QString& subject, const QString& machine,
                        const QString& mark) override
    {
        return sql.exec(QStringLiteral("INSERT INTO read_marks (account_id, subject, machine, read_to) "
                                       "VALUES (?, ?, ?, ?) ON CONFLICT (account_id, subject, machine) "
                                       "DO UPDATE SET read_to = excluded.read_to"),
                        {account, subject, SqlRunner::text(machine), mark});
    }

    Outcome readMark(SqlRunner& sql, qint64 account, const QString& subject, const QString& machine,
                     QString& mark) override
    {
        return sql.selectOne(QStringLiteral("SELECT read_to FROM read_marks WHERE account_id = ? AND subject = ? "
                                            "AND machine = ?"),
                             {account, subject, SqlRunner::text(machine)},
                             [&mark](const QSqlQuery& row) { mark = row.value(0).toString(); });
    }

private:
    QString m_url;
};

} // namespace

std::unique_ptr<SqlDialect> SqlDialect::postgres(const QString& databaseUrl)
{
    return std::unique_ptr<SqlDialect>(new PostgresDialect(databaseUrl));
}
