#include "SqliteDialect.h"

#include "SqlRunner.h"
#include "StorageMigrations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlQuery>

SqliteDialect::SqliteDialect(const QString& dataDir) : m_dataDir(dataDir) {}

QString SqliteDialect::name() const
{
    return QStringLiteral("SQLite");
}

bool SqliteDialect::prepare(QString* error)
{
    if (QFileInfo::exists(m_dataDir))
        return true;
    // It holds password hashes, tokens and every student's records: a
    // folder made here is the owner's only, whatever the umask.
    if (!QDir().mkpath(m_dataDir)
        || !QFile::setPermissions(m_dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        *error = QStringLiteral("无法创建数据文件夹 %1").arg(m_dataDir);
        return false;
    }
    return true;
}

QSqlDatabase SqliteDialect::addConnection(const QString& name) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QDir(m_dataDir).filePath(QStringLiteral("kestrova-server.db")));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    return db;
}

void SqliteDialect::opened(QSqlDatabase& db) const
{
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

QString SqliteDialect::unreachable() const
{
    return QStringLiteral("无法打开数据库文件");
}

bool SqliteDialect::begin(QSqlDatabase& db) const
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool SqliteDialect::commit(QSqlDatabase& db) const
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("COMMIT"));
}

void SqliteDialect::rollback(QSqlDatabase& db) const
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("ROLLBACK"));
}

QStringList SqliteDialect::migrationSteps() const
{
    return StorageMigrations::steps(false);
}

bool SqliteDialect::lockSchema(QSqlQuery&) const
{
    return true;
}

SqlDialect::Outcome SqliteDialect::writeTogether(SqlRunner& sql, const std::function<Outcome()>& write)
{
    // No line of threads handing a lock on one by one: each handing waits
    // for the next thread to be scheduled, and SQLite's own busy wait
    // polls with sleeps of up to 100 ms.
    Write mine;
    mine.write = &write;
    QMutexLocker lock(&m_writeMutex);
    m_waiting << &mine;
    while (!mine.finished) {
        if (m_writing) {
            m_written.wait(&m_writeMutex);
            continue;
        }
        m_writing = true;
        QList<Write*> batch;
        batch.swap(m_waiting);
        lock.unlock();
        // All or nothing: a failure leaves every write of the transaction
        // undone, and each client sends again.
        const Outcome outcome = sql.transaction([&batch] {
            for (Write* waiting : qAsConst(batch)) {
                const Outcome written = (*waiting->write)();
                if (written != Done)
                    return written;
            }
            return Done;
        });
        lock.relock();
        for (Write* waiting : qAsConst(batch)) {
            waiting->outcome = outcome;
            waiting->finished = true;
        }
        m_writing = false;
        m_written.wakeAll();
    }
    return mine.outcome;
}

SqlDialect::Outcome SqliteDialect::beginUpload(SqlRunner&, qint64, const QString&, QString& storedAt, qint64& ticket)
{
    storedAt = m_clock.begin(ticket);
    return Done;
}

void SqliteDialect::endUpload(SqlRunner&, qint64 ticket)
{
    m_clock.end(ticket);
}

SqlDialect::Outcome SqliteDialect::readHorizon(SqlRunner&, qint64, const QString&, QString& horizon)
{
    horizon = m_clock.horizon();
    return Done;
}

QString SqliteDialect::markKey(qint64 account, const QString& subject, const QString& machine)
{
    // Subjects and machines are texts of the client's: the lengths keep
    // two keys from meeting.
    return QStringLiteral("%1/%2:%3/%4").arg(account).arg(subject.size()).arg(subject, machine);
}

SqlDialect::Outcome SqliteDialect::setReadMark(SqlRunner&, qint64 account, const QString& subject,
                                               const QString& machine, const QString& mark)
{
    QMutexLocker lock(&m_marksMutex);
    m_marks.insert(markKey(account, subject, machine), mark);
    return Done;
}

SqlDialect::Outcome SqliteDialect::readMark(SqlRunner&, qint64 account, const QString& subject,
                                            const QString& machine, QString& mark)
{
    QMutexLocker lock(&m_marksMutex);
    const auto found = m_marks.constFind(markKey(account, subject, machine));
    if (found == m_marks.constEnd())
        return NotFound;
    mark = found.value();
    return Done;
}
