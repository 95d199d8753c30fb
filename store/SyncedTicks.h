#pragma once

#include "ReviewSchedule.h"

#include <QSet>
#include <QVector>

// Downloaded answers to questions answered by ticks (check boxes: types
// A3, A4 and X). An older program journaled every tick of such a question
// as an answer, and its records are still on the servers: " A", " A B",
// " A B C" on the way to " A B C D". Only the answer handed in counts, as
// on the computer where it was given: an answer followed, within kTickSpan,
// by one to the same question that ticks or unticks one option more was a
// tick on the way, and is left out.
class SyncedTicks
{
public:
    static constexpr qint64 kTickSpanMs = 10 * 60 * 1000;

    // `answers` without the ticks on the way to another answer, in their
    // order. `ticked`: the questions answered by ticks.
    static QVector<SyncedAnswer> handedIn(const QVector<SyncedAnswer>& answers, const QSet<int>& ticked);

    // Whether `typeId` is answered by ticks.
    static bool isTickedType(int typeId);

    // Whether `to` ticks or unticks exactly one option of `from` (letters,
    // blanks ignored).
    static bool oneTickApart(const QString& from, const QString& to);
};
