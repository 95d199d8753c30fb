/*
 * Runs a fixed set of threads for each lane, all under one mutex. push() queues a job and wakes a
 * worker of its lane; work() takes an overdue job first, otherwise the one pick() chooses, and
 * serves it with the mutex released. The busy counts that pick() reads are raised before serving
 * and lowered after it. stop() empties the queues, wakes the workers and joins them.
 */
#include "WorkerPool.h"

#include <algorithm>

WorkerPool::WorkerPool(const std::vector<Lane>& lanes, Serve serve) : m_serve(std::move(serve))
{
    for (const Lane& lane : lanes) {
        auto queue = std::make_unique<Queue>();
        queue->lane = lane;
        // At least one of each: a lane without workers would serve nothing, and with a perShare of
        // 0 a single worker could never pick a job.
        queue->lane.rule.workers = std::max(1, lane.rule.workers);
        queue->lane.rule.perShare = std::max(1, lane.rule.perShare);
        m_queues.push_back(std::move(queue));
    }
    for (auto& queue : m_queues) {
        // Each worker keeps a plain pointer to its queue; the queues are held by unique_ptr and
        // stay until the threads are joined.
        for (int i = 0; i < queue->lane.rule.workers; ++i)
            m_threads.emplace_back([this, q = queue.get()] { work(*q); });
    }
}

WorkerPool::~WorkerPool()
{
    stop();
}

void WorkerPool::push(void* job, const std::string& share, int lane, const std::string& ahead)
{
    // A lane out of range goes to the nearest one: of two lanes, 5 means lane 1 and -1 means lane
    // 0. withdraw() clamps alike, so it looks where the job was put.
    Queue& queue = *m_queues[size_t(std::clamp(lane, 0, int(m_queues.size()) - 1))];
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An account's many logins at once are not one computer's: those
        // past its few wait with the others.
        if (!ahead.empty() && queue.aheadOf[ahead] < queue.lane.rule.perShare) {
            ++queue.aheadOf[ahead];
            queue.ahead.push_back(Waiting{job, share, Clock::now(), ahead});
        } else {
            // The account is left empty here, so this request counts by its share alone and never
            // touches aheadOf.
            queue.waiting.push_back(Waiting{job, share, Clock::now(), std::string()});
        }
    }
    queue.ready.notify_one();
}

bool WorkerPool::withdraw(void* job, int lane)
{
    Queue& queue = *m_queues[size_t(std::clamp(lane, 0, int(m_queues.size()) - 1))];
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto* waiting : {&queue.ahead, &queue.waiting}) {
        const auto at = std::find_if(waiting->begin(), waiting->end(), [job](const Waiting& w) { return w.job == job; });
        if (at == waiting->end())
            continue;
        // Entries that reach zero are erased, or the map would grow with every account ever seen.
        if (!at->account.empty() && --queue.aheadOf[at->account] <= 0)
            queue.aheadOf.erase(at->account);
        waiting->erase(at);
        return true;
    }
    return false;
}

void WorkerPool::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so a worker cannot check it, miss the change and then sleep through
        // the wake-up below.
        m_quit = true;
        for (auto& queue : m_queues) {
            queue->waiting.clear();
            queue->ahead.clear();
            queue->aheadOf.clear();
        }
    }
    for (auto& queue : m_queues)
        queue->ready.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    // With the list empty, a second stop(), such as the destructor's, joins nothing.
    m_threads.clear();
}

int WorkerPool::pick(const std::deque<Waiting>& waiting, const std::map<std::string, int>& busy,
                     const std::map<std::string, int>& busyAccounts, int busyCount, const Rule& rule)
{
    // One worker stays for a newcomer while a share takes more than its own.
    const int reserve = 1;
    // With 16 workers and a perShare of 4, a share holding 4 gets a fifth only while at most 14
    // are busy, and can never hold more than 15.
    const bool spare = rule.workers - busyCount > reserve;
    int best = -1;
    int fewest = rule.workers;
    for (size_t i = 0; i < waiting.size(); ++i) {
        const auto use = busy.find(waiting[i].share);
        int taken = use == busy.end() ? 0 : use->second;
        if (!waiting[i].account.empty()) {
            const auto mine = busyAccounts.find(waiting[i].account);
            // The fuller count decides: a share with 1 worker and an account with 3 count as 3.
            if (mine != busyAccounts.end())
                taken = std::max(taken, mine->second);
        }
        const bool allowed = taken < rule.perShare || (spare && taken < rule.workers - reserve);
        // Strictly fewer, so the oldest wins a tie: counts of 2, 1, 1 choose the second. A count
        // of 0 cannot be beaten and ends the search.
        if (allowed && taken < fewest) {
            best = int(i);
            fewest = taken;
            if (taken == 0)
                break;
        }
    }
    return best;
}

void WorkerPool::work(Queue& queue)
{
    const Rule& rule = queue.lane.rule;
    const auto pastBound = [](const std::deque<Waiting>& waiting, int waitMs) {
        return waitMs > 0 && !waiting.empty()
               && Clock::now() - waiting.front().since > std::chrono::milliseconds(waitMs);
    };
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        int chosen = -1;
        bool overdue = false;
        std::deque<Waiting>* from = &queue.waiting;
        // The condition also records its choice in from, chosen and overdue. They stay true after
        // the wait because the mutex is held from the check until the job is taken out.
        queue.ready.wait(lock, [&] {
            if (m_quit)
                return true;
            // The oldest of a queue is the first to pass its bound: answered
            // before anything else, whatever its share, since it costs
            // nothing. Then those put ahead, then the others.
            for (auto* waiting : {&queue.ahead, &queue.waiting}) {
                from = waiting;
                overdue = pastBound(*waiting, waiting == &queue.ahead ? queue.lane.aheadWaitMs : queue.lane.waitMs);
                if (overdue) {
                    chosen = 0;
                    return true;
                }
            }
            for (auto* waiting : {&queue.ahead, &queue.waiting}) {
                from = waiting;
                chosen = pick(*waiting, queue.busy, queue.busyAccounts, queue.busyCount, rule);
                if (chosen >= 0)
                    return true;
            }
            return false;
        });
        if (m_quit)
            return;
        // Copied, because the erase destroys the entry and its share and account are needed again
        // after serving.
        const Waiting next = (*from)[size_t(chosen)];
        from->erase(from->begin() + chosen);
        ++queue.busy[next.share];
        if (!next.account.empty()) {
            if (--queue.aheadOf[next.account] <= 0)
                queue.aheadOf.erase(next.account);
            ++queue.busyAccounts[next.account];
        }
        ++queue.busyCount;
        // Serving may take long; holding the mutex would stop every push and every other worker.
        lock.unlock();
        m_serve(next.job, overdue);
        lock.lock();
        if (--queue.busy[next.share] <= 0)
            queue.busy.erase(next.share);
        if (!next.account.empty() && --queue.busyAccounts[next.account] <= 0)
            queue.busyAccounts.erase(next.account);
        --queue.busyCount;
        // This worker looks again itself; no other could start more now
        // than before it began.
    }
}
