/*
 * Keeps a queue of event times for each key, oldest first, and compares its length with the limit
 * once expired times are dropped from the front. That order relies on callers passing times that
 * do not go backwards. With a limit of 3 and a window of 1000, events at 0, 400 and 900 refuse one
 * at 950 but allow one at 1000.
 */
#include "RateLimiter.h"

#include <QMutexLocker>

#include <iterator>

RateLimiter::RateLimiter(int limit, qint64 windowMs) : m_limit(limit), m_windowMs(windowMs) {}

std::deque<qint64>& RateLimiter::recent(const QString& key, qint64 nowMs)
{
    // Before the lookup: erasing from the hash could invalidate the reference returned below.
    if (nowMs - m_lastPrune > m_windowMs)
        prune(nowMs);
    std::deque<qint64>& events = m_events[key];
    while (!events.empty() && events.front() <= nowMs - m_windowMs)
        events.pop_front();
    return events;
}

bool RateLimiter::allow(const QString& key, qint64 nowMs)
{
    QMutexLocker lock(&m_mutex);
    std::deque<qint64>& events = recent(key, nowMs);
    if (int(events.size()) >= m_limit)
        return false;
    events.push_back(nowMs);
    return true;
}

void RateLimiter::refund(const QString& key, qint64 atMs)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_events.find(key);
    if (found == m_events.end())
        return;
    std::deque<qint64>& events = found.value();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (*it == atMs) {
            // A reverse iterator's base() is the element after it, hence the step on.
            events.erase(std::next(it).base());
            return;
        }
    }
}

void RateLimiter::add(const QString& key, qint64 nowMs)
{
    QMutexLocker lock(&m_mutex);
    std::deque<qint64>& events = recent(key, nowMs);
    // Only whether the limit is reached is ever asked.
    if (int(events.size()) >= m_limit)
        events.pop_front();
    events.push_back(nowMs);
}

bool RateLimiter::reached(const QString& key, qint64 nowMs)
{
    QMutexLocker lock(&m_mutex);
    // Looked up first, so that asking about an unknown key adds no entry.
    const auto found = m_events.find(key);
    if (found == m_events.end())
        return false;
    return int(recent(key, nowMs).size()) >= m_limit;
}

void RateLimiter::prune(qint64 nowMs)
{
    m_lastPrune = nowMs;
    for (auto it = m_events.begin(); it != m_events.end();) {
        if (it->empty() || it->back() <= nowMs - m_windowMs)
            it = m_events.erase(it);
        else
            ++it;
    }
}
