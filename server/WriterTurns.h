#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// Writers of one SQLite file take turns in the order they come. SQLite's
// own wait for its lock polls with sleeps of up to 100 ms, so a writer that
// waits there loses to each one that comes while the lock is free: a
// login's one row waited seconds behind a class's uploads.
class WriterTurns
{
public:
    void take();
    void end();

private:
    std::mutex m_mutex;
    std::condition_variable m_next;
    std::uint64_t m_issued = 0;
    std::uint64_t m_serving = 0;
};
