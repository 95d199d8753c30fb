// Verdicts changed by a corrected answer key.
#include "ReviewSchedule.h"

#include <QMutexLocker>

#include <sqlite3.h>

int ReviewSchedule::noteRejudged(const QVector<QPair<int, bool>>& verdicts, const QDate& day, QString* error)
{
    QMutexLocker lock(&m_lock);
    const Reason reason(m_failure, error);
    if (!day.isValid() || !ensureOpen() || !exec("begin immediate"))
        return -1;
    int written = 0;
    for (const QPair<int, bool>& verdict : verdicts) {
        ReviewItem it;
        // An id of zero or less is taken as unscheduled without a read.
        const int found = verdict.first > 0 ? find(verdict.first, it) : 0;
        if (found < 0)
            return rollBack();
        if (!verdict.second) {
            const Note note = noteJudged(verdict.first, false, day);
            if (note == Note::Failed)
                return rollBack();
            written += note == Note::Written ? 1 : 0;
            continue;
        }
        if (found == 0)
            continue;
        // True when every review was a lapse: 2 reviews with 2 lapses remove the question, 3 with
        // 1 move it on. A question added by hand has no reviews and also moves on, since 0 lapses
        // would otherwise pass the comparison.
        if (it.reviews > 0 && it.lapses >= it.reviews) {
            if (!remove(verdict.first))
                return rollBack();
        } else if (!write(answered(it, true, day))) {
            return rollBack();
        }
        // Removals count as written too.
        ++written;
    }
    if (!exec("commit"))
        return rollBack();
    return written;
}
