#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The workers that serve whole requests, and which waiting request each
// takes next. A request counts in a share (its client's address): a free
// worker goes to the waiting request whose share has the fewest workers,
// the oldest of those, so a newcomer waits for no more than the next free
// worker however many addresses keep the others busy. A share is sure of
// `perShare` workers and takes more while one stays free for others: a
// school behind one address gets nearly the whole of a quiet server, and
// over that its requests wait their turn.
//
// Requests go in lanes by their cost: each lane has its own workers and
// its own queue, so a request waiting in a slow lane (password checks)
// holds no worker of another and is never waited behind there. A lane may
// bound the wait: a request that has waited longer goes first and is told
// so, to be answered without the work. Some of a lane's requests may be
// put ahead of its others (logins from computers that have logged in
// before): they wait in a queue of their own, with a bound of their own,
// and a free worker of the lane takes from there first. There each counts
// in a second share, its account, and takes its turn by the fuller of its
// two: one account from many addresses has one account's turns. An
// account has at most `perShare` waiting there; more wait with the others.
class WorkerPool
{
public:
    using Clock = std::chrono::steady_clock;
    struct Rule
    {
        int workers = 16;
        int perShare = 4;
    };
    struct Lane
    {
        Rule rule;
        // 0: a request waits as long as it must.
        int waitMs = 0;
        // The same for the requests put ahead.
        int aheadWaitMs = 0;
    };
    struct Waiting
    {
        void* job = nullptr;
        std::string share;
        Clock::time_point since;
        // Put ahead: whose (empty for the others).
        std::string account;
    };
    // Serves `job` on a worker; `overdue`: it waited past its lane's bound.
    using Serve = std::function<void(void* job, bool overdue)>;

    // Starts each lane's workers; lane 0 is the one a request goes in
    // unless it is told otherwise.
    WorkerPool(const std::vector<Lane>& lanes, Serve serve);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // `ahead`: the account of a request to be put ahead of the lane's
    // others; empty for none.
    void push(void* job, const std::string& share, int lane = 0, const std::string& ahead = std::string());
    // Takes `job` back out of `lane` if it still waits there: true, and no
    // worker will serve it; false once a worker has it.
    bool withdraw(void* job, int lane);
    // Ends the workers once the requests they serve are done; the waiting
    // ones are forgotten (their owner holds them).
    void stop();

    // The choice alone: the place in `waiting` that a free worker takes,
    // given the workers each share has (`busy`), each account
    // (`busyAccounts`) and in all; -1: none may.
    static int pick(const std::deque<Waiting>& waiting, const std::map<std::string, int>& busy,
                    const std::map<std::string, int>& busyAccounts, int busyCount, const Rule& rule);

private:
    struct Queue
    {
        Lane lane;
        std::deque<Waiting> waiting;
        std::deque<Waiting> ahead;
        std::map<std::string, int> busy;
        std::map<std::string, int> busyAccounts;
        // How many of each account wait ahead.
        std::map<std::string, int> aheadOf;
        int busyCount = 0;
        std::condition_variable ready;
    };
    void work(Queue& queue);

    const Serve m_serve;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Queue>> m_queues;
    bool m_quit = false;
    std::vector<std::thread> m_threads;
};
