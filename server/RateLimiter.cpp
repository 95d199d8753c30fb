#include "RateLimiter.h"

#include <QMutexLocker>

RateLimiter::RateLimiter(int limit, qint64 windowMs) : m_limit(limit), m_windowMs(windowMs) {}

bool RateLimiter::allow(const QString& key, qint64 nowMs)
{
    QMutexLocker lock(&m_mutex);
    if (nowMs - m_lastPrune > m_windowMs)
        prune(nowMs);
    std::deque<qint64>& events = m_events[key];
    while (!events.empty() && events.front() <= nowMs - m_windowMs)
        events.pop_front();
    if (int(events.size()) >= m_limit)
        return false;
    events.push_back(nowMs);
    return true;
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
