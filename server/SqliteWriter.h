#pragma once

#include "SqliteCheckpoints.h"
#include "StoreOutcome.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SqlRunner;

// SQLite's uploads, written by one thread on its own connection, in the
// order they come, those that wait going a few to a transaction. SQLite
// empties a connection's page cache whenever another connection has
// written since its last transaction: uploads written by each worker on
// its own connection read the tables' pages from the file afresh every
// time, and a worker that passed the writing on woke every other waiting
// one. Here the writer's pages stay, and a waiting worker is woken when
// its own write is done, by no one else. Its log is copied back into the
// database beside it (SqliteCheckpoints).
class SqliteWriter : public StoreOutcome
{
public:
    SqliteWriter() = default;
    ~SqliteWriter();
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

    // Runs `write`, of about `rows` rows, within a transaction of `sql` on
    // the writer's thread; the transaction's outcome, shared by every
    // write in it.
    Outcome write(SqlRunner& sql, int rows, const std::function<Outcome()>& write);
    // The write under way ends; those still waiting, and any after, are
    // answered Unavailable.
    void stop();

    // The rows that waiting writes may bring to one transaction together:
    // a class's large uploads in one would hold every other writer (a
    // login's one row) for as long as all of them take. A write larger
    // than this goes alone.
    static const int kRowsTogether = 2000;

private:
    struct Write
    {
        const std::function<Outcome()>* write = nullptr;
        int rows = 0;
        Outcome outcome = Unavailable;
        bool finished = false;
        std::condition_variable done;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_waiting;
    std::deque<Write*> m_queue;
    SqlRunner* m_sql = nullptr;
    bool m_stopped = false;
    std::thread m_thread;
    SqliteCheckpoints m_checkpoints;
};
