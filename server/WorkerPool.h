#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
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
class WorkerPool
{
public:
    struct Rule
    {
        int workers = 16;
        int perShare = 4;
    };
    struct Waiting
    {
        void* job = nullptr;
        std::string share;
    };

    // Starts the workers; each request is handed to `serve` on one of them.
    WorkerPool(const Rule& rule, std::function<void(void* job)> serve);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void push(void* job, const std::string& share);
    // Ends the workers once the requests they serve are done; the waiting
    // ones are forgotten (their owner holds them).
    void stop();

    // The choice alone: the place in `waiting` that a free worker takes,
    // given the workers each share has (`busy`) and in all; -1: none may.
    static int pick(const std::deque<Waiting>& waiting, const std::map<std::string, int>& busy, int busyCount,
                    const Rule& rule);

private:
    void work();

    const Rule m_rule;
    const std::function<void(void*)> m_serve;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Waiting> m_waiting;
    std::map<std::string, int> m_busy;
    int m_busyCount = 0;
    bool m_quit = false;
    std::vector<std::thread> m_threads;
};
