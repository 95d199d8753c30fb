/*
 * Gathers writes from many threads into shared transactions run on one thread. Each caller queues
 * its write and sleeps until run() has set its outcome; stop() ends the thread and releases those
 * still queued.
 */
#include "SqliteWriter.h"

#include "SqlRunner.h"

#include <vector>

SqliteWriter::~SqliteWriter()
{
    stop();
}

SqliteWriter::Outcome SqliteWriter::write(SqlRunner& sql, int rows, const std::function<Outcome()>& write)
{
    // Lives on this caller's stack while the queue points to it, so this call must not return
    // before `finished` is set.
    Write mine;
    mine.write = &write;
    mine.rows = rows;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopped)
        return Unavailable;
    if (!m_thread.joinable()) {
        m_sql = &sql;
        m_thread = std::thread([this] { run(); });
    }
    m_queue.push_back(&mine);
    m_waiting.notify_one();
    mine.done.wait(lock, [&mine] { return mine.finished; });
    return mine.outcome;
}

void SqliteWriter::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_waiting.notify_one();
    // Joined first, since run() still uses m_checkpoints.
    if (m_thread.joinable())
        m_thread.join();
    m_checkpoints.stop();
}

void SqliteWriter::run()
{
    m_checkpoints.start(*m_sql);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_waiting.wait(lock, [this] { return m_stopped || !m_queue.empty(); });
        if (m_stopped) {
            for (Write* waiting : m_queue) {
                waiting->finished = true;
                waiting->done.notify_one();
            }
            m_queue.clear();
            return;
        }
        std::vector<Write*> batch;
        int rows = 0;
        // The first write is taken whatever its size. Were the limit 100, writes of 60, 30 and 20
        // rows would go as 90, leaving the 20.
        while (!m_queue.empty() && (batch.empty() || rows + m_queue.front()->rows <= kRowsTogether)) {
            rows += m_queue.front()->rows;
            batch.push_back(m_queue.front());
            m_queue.pop_front();
        }
        lock.unlock();
        // All or nothing: a failure leaves every write of the transaction
        // undone, and each client sends again.
        const Outcome outcome = m_sql->transaction([&batch] {
            for (Write* waiting : batch) {
                const Outcome written = (*waiting->write)();
                if (written != Done)
                    return written;
            }
            return Done;
        });
        if (outcome == Done)
            m_checkpoints.written();
        lock.lock();
        // Notified under the lock: a woken caller cannot return and destroy its Write before
        // notify_one is through with it.
        for (Write* waiting : batch) {
            waiting->outcome = outcome;
            waiting->finished = true;
            waiting->done.notify_one();
        }
    }
}
