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
    // Takes back the event that `allow` counted at `atMs`, for one that
    // turned out not to count (a login that succeeded).
    void refund(const QString& key, qint64 atMs);
    // Counts an event without a verdict, and whether `key` has reached the
    // limit, for a caller that counts only some events (failures).
    void add(const QString& key, qint64 nowMs);
    bool reached(const QString& key, qint64 nowMs);

private:
    void prune(qint64 nowMs);
    // The key's events within the window; the mutex is held.
    std::deque<qint64>& recent(const QString& key, qint64 nowMs);

    int m_limit;
    qint64 m_windowMs;
    qint64 m_lastPrune = 0;
    QMutex m_mutex;
    QHash<QString, std::deque<qint64>> m_events;
};
