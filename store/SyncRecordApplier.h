#pragma once

#include "ReviewSchedule.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

class SqliteClass;
class SyncRecord;
struct SyncRow;

// Applies the rows of one synchronisation download to the open bank, one
// row at a time, so that a reader may hand them over as they arrive.
//
// A row is checked first (SyncRecord). It then changes a question only
// where it is newer than what this computer holds of the same kind (the
// answer, the note, the favourite), so a change made here since the last
// synchronisation never gives way to an older one from elsewhere. No row
// counts as later than the server's reply or this computer's clock.
//
// An answer to a question answered by option letters is judged against
// this bank's own key as it is applied, so a verdict agrees on every
// computer whatever key judged it where it was given.
//
// The judged answers of other computers also feed the review schedule, as
// answers given at their own time: finish() notes them in time order, each
// once however often a download brings it, and leaves out the ticks an
// older program sent on the way to a multiple choice's answer (SyncedTicks).
// A question the run leaves without an answer (cleared on another
// computer, or here after the answers that came) leaves the schedule.
class SyncRecordApplier
{
public:
    // Writes into `store`. `serverTime`: when the server made its reply
    // (null when it did not say).
    explicit SyncRecordApplier(SqliteClass& store, const QDateTime& serverTime = QDateTime());

    enum Outcome {
        Applied,   // changed the question
        Kept,      // this computer's record is as new, or the question is not in the bank
        Refused,   // not a record the program writes: left out
        Failed     // the bank could not be read or written (errorText: that row's own reason)
    };
    Outcome apply(const SyncRow& row);

    // Notes the run's answers in the review schedule (when review is on),
    // and takes out the questions left without an answer. False when the
    // schedule could not be written or the bank read (logged; errorText()
    // says why).
    bool finish();

    QString errorText() const { return m_error; }
    int refusedRows() const { return m_refused; }
    // No row is taken as made later than this.
    QDateTime latest() const { return m_latest; }

private:
    bool loadJournal();
    Outcome write(const SyncRecord& record);
    // The latest time this computer holds for `questionId`'s `kind`; null
    // when none.
    bool localTime(int questionId, int kind, QDateTime* time);
    Outcome fail(const QString& why);
    // Which of `ids` the bank holds without an answer.
    bool unansweredOf(const QSet<int>& ids, QSet<int>* unanswered);

    SqliteClass& m_store;
    QDateTime m_latest;
    bool m_loaded = false;
    qint64 m_lastSerial = 0;
    // Latest journal time by question and kind, as loaded.
    QHash<qint64, QDateTime> m_journal;
    // Latest time applied in this run, by question and kind.
    QHash<qint64, QDateTime> m_applied;
    // This computer's own judged answers (question, time to the second):
    // a download that brings one back does not count it again.
    QSet<QPair<int, qint64>> m_ownAnswers;
    QVector<SyncedAnswer> m_answers;
    // Questions of the run answered by ticks (SyncedTicks).
    QSet<int> m_tickedQuestions;
    // Questions of the run's answer rows.
    QSet<int> m_answered;
    QString m_error;
    int m_refused = 0;
};
