#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <deque>

// At most `limit` events per key in any `windowMs`; safe from any thread.
// Keys with no event in the window are forgotten as new keys come.
class RateLimiter
{
public:
    RateLimiter(int limit, qint64 windowMs);

    // Counts the event and says whether it is within the limit.
    bool allow(const QString& key, qint64 nowMs);

private:
    void prune(qint64 nowMs);

    int m_limit;
    qint64 m_windowMs;
    qint64 m_lastPrune = 0;
    QMutex m_mutex;
    QHash<QString, std::deque<qint64>> m_events;
};
