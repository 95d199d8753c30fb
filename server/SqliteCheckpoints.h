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
// beside it (a passive checkpoint takes no writer's lock). Copied while
// the writer goes on, the log is never wholly copied at a moment the
// writer begins, which is when it would start again from its beginning:
// one that outgrows kRestartFrames is copied once more by the writer
// itself, between two of its transactions, as a committing connection
// would copy it.
class SqliteCheckpoints
{
public:
    SqliteCheckpoints() = default;
    ~SqliteCheckpoints();
    SqliteCheckpoints(const SqliteCheckpoints&) = delete;
    SqliteCheckpoints& operator=(const SqliteCheckpoints&) = delete;

    // On the writer's thread, before its first transaction: its connection
    // commits without copying (its own copies are turned off here), and
    // the passes run through `sql`.
    void start(SqlRunner& sql);
    // Where a log started again is cut back to, in bytes.
    static qint64 logBytesKept() { return qint64(kRestartFrames) * 4096; }

    // Something was committed on the writer's connection: copied at the
    // next pass. Starts the thread at the first call. A log that has
    // outgrown its bound is copied here, before this returns.
    void written();
    // The pass under way ends; no other begins.
    void stop();

    // 16 MiB of 4 KiB pages.
    static const int kRestartFrames = 4096;

private:
    void run();
    // One passive copy on the calling thread's connection: the log's
    // frames, or -1.
    int pass();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    SqlRunner* m_sql = nullptr;
    bool m_pending = false;   // under m_mutex
    bool m_waiting = false;   // under m_mutex: the thread waits for m_pending
    bool m_stopped = false;   // under m_mutex
    bool m_overgrown = false; // under m_mutex: the last pass found the log over its bound
    std::thread m_thread;
};
