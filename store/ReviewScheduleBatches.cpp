// Many answers at once, each batch in one transaction: a graded paper, and
// the answers a synchronisation brought.
#include "ReviewSchedule.h"

#include <QMutexLocker>

#include <algorithm>

// All answers stand or fall together: one Failed note rolls back those already written and gives
// -1, while Unchanged notes are merely left out of the count.
int ReviewSchedule::noteGraded(const QVector<QPair<int, bool>>& answers, const QDate& day, QString* error)
{
    QMutexLocker lock(&m_lock);
    // Declared after the lock and so destroyed before it, which copies the reason out while the
    // lock is still held.
    const Reason reason(m_failure, error);
    if (!ensureOpen() || !exec("begin immediate"))
        return -1;
    int written = 0;
    for (const QPair<int, bool>& answer : answers) {
        const Note note = noteJudged(answer.first, answer.second, day);
        if (note == Note::Failed)
            return rollBack();
        if (note == Note::Written)
            ++written;
    }
    if (!exec("commit"))
        return rollBack();
    return written;
}

int ReviewSchedule::noteSynced(QVector<SyncedAnswer> answers, QString* error)
{
    // Each review builds on the one before, so order matters; answers given at the same time keep
    // the order they came in.
    std::stable_sort(answers.begin(), answers.end(),
                     [](const SyncedAnswer& a, const SyncedAnswer& b) { return a.given < b.given; });
    QMutexLocker lock(&m_lock);
    const Reason reason(m_failure, error);
    if (!ensureOpen() || !exec("begin immediate"))
        return -1;
    int written = 0;
    for (const SyncedAnswer& answer : qAsConst(answers)) {
        const int result = noteOneSynced(answer);
        if (result < 0)
            return rollBack();
        // The result here is 1 or 0, so the sum counts the answers written.
        written += result;
    }
    if (!exec("commit"))
        return rollBack();
    return written;
}
