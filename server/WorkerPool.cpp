#include "WorkerPool.h"

#include <algorithm>

WorkerPool::WorkerPool(const Rule& rule, std::function<void(void* job)> serve)
    : m_rule{std::max(1, rule.workers), std::max(1, rule.perShare)}, m_serve(std::move(serve))
{
    for (int i = 0; i < m_rule.workers; ++i)
        m_threads.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool()
{
    stop();
}

void WorkerPool::push(void* job, const std::string& share)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting.push_back(Waiting{job, share});
    }
    m_ready.notify_one();
}

void WorkerPool::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_waiting.clear();
    }
    m_ready.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

int WorkerPool::pick(const std::deque<Waiting>& waiting, const std::map<std::string, int>& busy, int busyCount,
                     const Rule& rule)
{
    // One worker stays for a newcomer while a share takes more than its own.
    const int reserve = 1;
    const bool spare = rule.workers - busyCount > reserve;
    int best = -1;
    int fewest = rule.workers;
    for (size_t i = 0; i < waiting.size(); ++i) {
        const auto use = busy.find(waiting[i].share);
        const int taken = use == busy.end() ? 0 : use->second;
        const bool allowed = taken < rule.perShare || (spare && taken < rule.workers - reserve);
        if (allowed && taken < fewest) {
            best = int(i);
            fewest = taken;
            if (taken == 0)
                break;
        }
    }
    return best;
}

void WorkerPool::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        int chosen = -1;
        m_ready.wait(lock, [&] {
            return m_quit || (chosen = pick(m_waiting, m_busy, m_busyCount, m_rule)) >= 0;
        });
        if (m_quit)
            return;
        const Waiting next = m_waiting[size_t(chosen)];
        m_waiting.erase(m_waiting.begin() + chosen);
        ++m_busy[next.share];
        ++m_busyCount;
        lock.unlock();
        m_serve(next.job);
        lock.lock();
        if (--m_busy[next.share] <= 0)
            m_busy.erase(next.share);
        --m_busyCount;
        // This worker looks again itself; no other could start more now
        // than before it began.
    }
}
