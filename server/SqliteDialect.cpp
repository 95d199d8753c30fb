#include "SqlDialect.h"

#include "SqlRunner.h"
#include "SqliteCheckpoints.h"
#include "SqliteWriter.h"
#include "StorageMigrations.h"
#include "UploadClock.h"
#include "WorkFolders.h"
#include "WriterTurns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlQuery>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// SQLite in one file of the data folder, which one server owns: its upload
// clock and read marks live in this process, and one thread writes the
// uploads, those that wait together.
class SqliteDialect : public SqlDialect
{
public:
    explicit SqliteDialect(const QString& dataDir) : m_dataDir(dataDir) {}

    QString name() const override { return QStringLiteral("SQLite"); }

    bool prepare(QString* error) override
    {
        // It holds password hashes, tokens and every student's records: a
        // folder made here is the owner's only, whatever the umask.
        if (m_dataDir.isEmpty() || (!QFileInfo::exists(m_dataDir) && !WorkFolders::makeOwnersOnly(m_dataDir))) {
            *error = QStringLiteral("无法创建数据文件夹 %1").arg(m_dataDir);
            return false;
        }
        // So is the database: made here with its mode before the engine
        // makes it with the umask's. The engine gives the files it makes
        // beside it (journal, log, shared memory) the database's mode; those
        // an older server left wider are narrowed.
        const QString database = databasePath();
        const int fd = ::open(QFile::encodeName(database).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int e = errno;
            *error = QStringLiteral("无法打开数据库文件 %1：%2").arg(database, QString::fromLocal8Bit(std::strerror(e)));
            return false;
        }
        ownersOnly(fd);
        ::close(fd);
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const int beside =
                ::open(QFile::encodeName(database + QLatin1String(suffix)).constData(),
                       O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (beside >= 0) {
                ownersOnly(beside);
                ::close(beside);
            }
        }
        return true;
    }

    QSqlDatabase addConnection(const QString& name) const override
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        return db;
    }

    void opened(QSqlDatabase& db) const override
    {
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // A log that grew under a long burst shrinks once it starts again.
        pragma.exec(QStringLiteral("PRAGMA journal_size_limit=%1").arg(SqliteCheckpoints::logBytesKept()));
    }

    Outcome noteAdded(SqlRunner& sql, qint64 account, qint64 added) override
    {
        if (added <= 0)
            return Done;
        return sql.exec(QStringLiteral("INSERT INTO record_counts (account_id, stored) VALUES (?, ?) "
                                       "ON CONFLICT (account_id) DO UPDATE SET stored = stored + excluded.stored"),
                        {account, added});
    }

    QString unreachable() const override { return QStringLiteral("无法打开数据库文件"); }

    bool begin(QSqlDatabase& db) const override { return QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")); }
    bool commit(QSqlDatabase& db) const override { return QSqlQuery(db).exec(QStringLiteral("COMMIT")); }
    void rollback(QSqlDatabase& db) const override { QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); }

    QList<QStringList> migrationSteps() const override { return StorageMigrations::steps(false); }
    QString tableCount() const override
    {
        return QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    }
    bool lockSchema(QSqlQuery&) const override { return true; }

    Outcome writeTogether(SqlRunner& sql, int rows, const std::function<Outcome()>& write) override
    {
        return m_writer.write(sql, rows, write);
    }

    void endWrites() override { m_writer.stop(); }

    void takeWriteTurn() override { m_turns.take(); }
    void endWriteTurn() override { m_turns.end(); }

    Outcome beginUpload(SqlRunner&, qint64, const QString&, QString& storedAt, qint64& ticket, qint64* rows,
                        RecordStore::MarkRead*) override
    {
        // Read by the writer as it writes, which costs it no round trip.
        if (rows)
            *rows = -1;
        storedAt = m_clock.begin(ticket);
        return Done;
    }

    void endUpload(SqlRunner&, qint64 ticket) override { m_clock.end(ticket); }

    Outcome readHorizon(SqlRunner&, qint64, const QString&, QString& horizon, QString*) override
    {
        horizon = m_clock.horizon();
        return Done;
    }

    Outcome setReadMark(SqlRunner&, qint64 account, const QString& subject, const QString& machine,
                        const QString& mark) override
    {
        QMutexLocker lock(&m_marksMutex);
        m_marks.insert(markKey(account, subject, machine), mark);
        return Done;
    }

    Outcome readMark(SqlRunner&, qint64 account, const QString& subject, const QString& machine,
                     QString& mark) override
    {
        QMutexLocker lock(&m_marksMutex);
        const auto found = m_marks.constFind(markKey(account, subject, machine));
        if (found == m_marks.constEnd())
            return NotFound;
        mark = found.value();
        return Done;
    }

private:
    QString databasePath() const { return QDir(m_dataDir).filePath(QStringLiteral("kestrova-server.db")); }

    // A regular file of ours that others than its owner may read or write
    // is made the owner's only.
    static void ownersOnly(int fd)
    {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            ::fchmod(fd, S_IRUSR | S_IWUSR);
    }

    static QString markKey(qint64 account, const QString& subject, const QString& machine)
    {
        // Subjects and machines are texts of the client's: the lengths keep
        // two keys from meeting.
        return QStringLiteral("%1/%2:%3/%4").arg(account).arg(subject.size()).arg(subject, machine);
    }

    QString m_dataDir;
    QMutex m_marksMutex;
    QHash<QString, QString> m_marks;   // under m_marksMutex
    UploadClock m_clock;
    WriterTurns m_turns;
    SqliteWriter m_writer;
};

} // namespace

std::unique_ptr<SqlDialect> SqlDialect::sqlite(const QString& dataDir)
{
    return std::unique_ptr<SqlDialect>(new SqliteDialect(dataDir));
}
