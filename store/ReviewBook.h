#pragma once

#include "SystemError.h"

#include "ReviewSchedule.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

#include <QMutex>
#include <QSet>

#include <functional>
#include <memory>

class SqliteClass;

// The review schedule of a store's bank, opened beside it on first use and
// reopened when the store opens another bank. Each store has its own
// (SqliteClass::reviewBook()). Every answer path tells it about judged
// answers through noteAnswer(); pages read it through schedule().
class ReviewBook
{
public:
    explicit ReviewBook(SqliteClass& store);
    ReviewBook(const ReviewBook&) = delete;
    ReviewBook& operator=(const ReviewBook&) = delete;

    // Null while review is off ([Review] Enabled=0), no bank is open, or the
    // schedule file cannot be opened (logged). Opening prunes questions the
    // bank no longer holds (missing, or removed by an update). A holder
    // keeps its copy open across release() and a bank change.
    // ReviewSchedule is thread-safe.
    std::shared_ptr<ReviewSchedule> schedule();

    // Whether schedule() would open (and prune) a file first: review is on,
    // a bank is open, and its schedule is not open yet. Such a first reading
    // is the one worth moving off the window's thread.
    bool needsOpening();

    // The review day: the store clock's local date.
    static QDate today();

    // A judged answer to `questionId`: a wrong one enters it (once) or
    // counts as a lapse; a right one moves a scheduled question on and
    // leaves others alone. False when nothing was written; a failed write
    // is logged (the question id and the file's error, never its text).
    bool noteAnswer(int questionId, bool right);

    // A question reviewed in a sitting of today's review: it counts against
    // the day's limit. False when nothing was written (logged).
    bool noteDayReview(int questionId);
    // What today's review may still offer: the daily limit less the
    // questions reviewed in today's sittings so far.
    static int reviewsLeftToday(ReviewSchedule& schedule);

    // The judged questions of a graded exam paper (question id, right), in
    // one write: the number written, -1 on a failed write (logged).
    int noteGraded(const QVector<QPair<int, bool>>& answers);

    // Kept answers judged again against a corrected key by a repair
    // (question id, now right): ReviewSchedule::noteRejudged on today. The
    // number written, -1 on a failed write (logged); 0 while review is off.
    int noteRejudged(const QVector<QPair<int, bool>>& verdicts);

    // Judged answers given on other computers, come by synchronisation:
    // noted in the order given, each once. The number written, -1 on a
    // failed write (logged, and *why says why); 0 while review is off.
    int noteSynced(const QVector<SyncedAnswer>& answers, QString* why = nullptr);

    // Questions whose answers were cleared leave the schedule: nothing of
    // them is due any more. The number removed, -1 on a failed write
    // (logged, and *why says why); 0 while review is off.
    int forget(const QVector<int>& questionIds, QString* why = nullptr);

    // Due on or before `day` (most overdue first, at most `limit`, 0: all),
    // only questions the open bank holds and has not removed: the list the
    // review pages use.
    QList<ReviewItem> dueList(const QDate& day, int limit = 0);

    // Copies a schedule file (a bank's or a backup's) to `target` in one
    // step; the one in use is copied between its writes.
    bool copyFile(const QString& source, const QString& target);

    // Closes the file (before a restore or repair replaces it); the next
    // schedule() opens it again.
    void release();

    // What a failure of the schedule says about its file.
    enum class Problem {
        Unreadable,   // the file cannot be read as a schedule: only a new one helps
        NotWritten    // the file is sound, a write or its making failed (a full disk)
    };
    // Told, on the thread that met it, that the schedule failed: its path,
    // the engine's words and what it says about the file. An unreadable
    // file is told once; a write that failed is told again only after a
    // write or an opening has succeeded since. Every failure is logged
    // whether or not a handler is set.
    using ProblemHandler = std::function<void(const QString& file, const QString& why, Problem problem)>;
    void setProblemHandler(const ProblemHandler& handler);

    // What came of startAfresh().
    enum class Fresh {
        Started,     // the old file is kept aside, the new one made
        Readable,    // the file reads as a schedule after all: nothing moved
        NotMoved,    // the old file could not be put aside (*why)
        NotMade      // put aside, but the new one could not be made (*why)
    };
    // Puts an unreadable schedule file aside under keptName(file) and makes
    // a new one in its place; a file that reads as a schedule is never
    // moved. *keptAs names the file the old one was kept as.
    Fresh startAfresh(const QString& file, QString* keptAs = nullptr, SystemError* why = nullptr);
    // "<file>.damaged", or "<file>.damaged2", "…3" … when that is taken:
    // the first name that nothing holds yet; empty when all are taken.
    static QString keptName(const QString& file);

private:
    void reportProblem(const QString& file, const QString& why);
    // A write to `file` succeeded: its next failure is told again.
    void wroteTo(const QString& file);
    // One opening; `overtaken` when a release() came while it ran.
    std::shared_ptr<ReviewSchedule> openSchedule(bool* overtaken);
    QString scheduleFileOfOpenBank();
    bool heldByBank(const QVector<int>& ids, QSet<int>* held, QSet<int>* known = nullptr);
    void pruneMissing(ReviewSchedule& reviews);

    SqliteClass& m_store;
    QMutex m_lock;
    std::shared_ptr<ReviewSchedule> m_schedule;
    // Counts release() calls: an opening that a release overtook (its file
    // may have been replaced meanwhile) is not kept.
    int m_releases = 0;
    ProblemHandler m_problemHandler;
    // The unreadable files the user was told about: once each.
    QSet<QString> m_told;
    // The files whose failed write was told, until one succeeds.
    QSet<QString> m_toldNotWritten;
};
