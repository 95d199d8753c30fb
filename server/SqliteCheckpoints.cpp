#include "SqliteCheckpoints.h"

#include "SqlRunner.h"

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

void SqliteCheckpoints::start(SqlRunner& sql)
{
    sql.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sql = &sql;
}

void SqliteCheckpoints::written()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopped)
        return;
    if (m_overgrown) {
        m_overgrown = false;
        lock.unlock();
        // Mostly copied already; the next transaction starts it again.
        pass();
        lock.lock();
    }
    if (m_stopped || m_pending)
        return;
    m_pending = true;
    if (!m_thread.joinable()) {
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

int SqliteCheckpoints::pass()
{
    int frames = -1;
    m_sql->selectOne(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"), {},
                     [&frames](const QSqlQuery& row) { frames = row.value(1).toInt(); });
    return frames;
}

void SqliteCheckpoints::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_waiting = true;
        m_wake.wait(lock, [this] { return m_stopped || m_pending; });
        m_waiting = false;
        if (m_stopped)
            return;
        m_pending = false;
        lock.unlock();
        const int frames = pass();
        lock.lock();
        m_overgrown = frames > kRestartFrames;
        m_wake.wait_for(lock, kPause, [this] { return m_stopped; });
    }
}
