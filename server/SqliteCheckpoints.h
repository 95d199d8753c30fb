#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

class SqlRunner;

// SQLite's write-ahead log copied back into the database by a thread of
// its own. Left to the connection that commits, each copy and the sync to
// the disk after it would hold SQLite's one writer, and every upload
// waiting behind it; here the writer only appends, and the copying runs
// beside it (a passive checkpoint takes no writer's lock). A log that
// outgrows `restartFrames` under writes that never pause is started again
// from its beginning, which waits once for the writer's transaction.
class SqliteCheckpoints
{
public:
    explicit SqliteCheckpoints(int restartFrames = kRestartFrames) : m_restartFrames(restartFrames) {}
    ~SqliteCheckpoints();
    SqliteCheckpoints(const SqliteCheckpoints&) = delete;
    SqliteCheckpoints& operator=(const SqliteCheckpoints&) = delete;

    // The writer's connection commits without copying: its own copies are
    // turned off here, on the connection of the calling thread.
    static void leaveToOthers(SqlRunner& sql);
    // Where a log started again is cut back to, in bytes.
    static qint64 logBytesKept() { return qint64(kRestartFrames) * 4096; }

    // Something was committed: copied at the next pass. Starts the thread
    // at the first call.
    void written(SqlRunner& sql);
    // The pass under way ends; no other begins.
    void stop();

    // 64 MiB of 4 KiB pages.
    static const int kRestartFrames = 16384;

private:
    void run();
    // One passive copy; the log's frames, and those copied, or -1.
    void pass(int& frames, int& copied);

    const int m_restartFrames;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    SqlRunner* m_sql = nullptr;
    bool m_pending = false;   // under m_mutex
    bool m_waiting = false;   // under m_mutex: the thread waits for m_pending
    bool m_stopped = false;   // under m_mutex
    std::thread m_thread;
};
