#include "SqliteCheckpoints.h"

#include "SqlRunner.h"

#include <QDebug>
#include <QSqlQuery>
#include <QVariant>

#include <chrono>

namespace {

// Between two passes under steady writes: a pass copies what came in the
// meantime, and a sync to the disk each time would be the disk's only work.
const auto kPause = std::chrono::milliseconds(100);

} // namespace

SqliteCheckpoints::~SqliteCheckpoints()
{
    stop();
}

void SqliteCheckpoints::leaveToOthers(SqlRunner& sql)
{
    sql.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
}

void SqliteCheckpoints::written(SqlRunner& sql)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopped || m_pending)
        return;
    m_pending = true;
    if (!m_thread.joinable()) {
        m_sql = &sql;
        m_thread = std::thread([this] { run(); });
    } else if (m_waiting) {
        m_wake.notify_one();
    }
}

void SqliteCheckpoints::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void SqliteCheckpoints::pass(int& frames, int& copied)
{
    frames = copied = -1;
    m_sql->selectOne(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"), {}, [&](const QSqlQuery& row) {
        frames = row.value(1).toInt();
        copied = row.value(2).toInt();
    });
}

void SqliteCheckpoints::run()
{
    // A log is started again only once the writer's transaction is over and
    // no one reads an older snapshot: waited for briefly, then tried again
    // at a later pass, so that the writer is never held off for long.
    m_sql->exec(QStringLiteral("PRAGMA busy_timeout=1000"));
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_waiting = true;
        m_wake.wait(lock, [this] { return m_stopped || m_pending; });
        m_waiting = false;
        if (m_stopped)
            return;
        m_pending = false;
        lock.unlock();
        int frames = 0;
        int copied = 0;
        pass(frames, copied);
        if (frames > m_restartFrames && copied == frames) {
            // Everything is in the database: the next transaction writes
            // the log from its start, and its file is cut back to
            // logBytesKept().
            int busy = 1;
            m_sql->selectOne(QStringLiteral("PRAGMA wal_checkpoint(RESTART)"), {},
                             [&busy](const QSqlQuery& row) { busy = row.value(0).toInt(); });
            if (busy != 0)
                qInfo() << "storage: the write-ahead log of" << frames << "frames could not start again yet";
        }
        lock.lock();
        m_wake.wait_for(lock, kPause, [this] { return m_stopped; });
    }
}
