#pragma once

#include "FsrsScheduler.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QRecursiveMutex>
#include <QString>
#include <QVector>

#include <functional>

struct sqlite3;

// One scheduled question: its memory state and when it falls due.
struct ReviewItem
{
    int questionId = 0;
    FsrsMemory memory;
    QDate lastReview; // null until the first review
    QDate due;
    int reviews = 0;
    int lapses = 0;
};

// A judged answer given on another computer, come by synchronisation.
struct SyncedAnswer
{
    int questionId = 0;
    bool right = false;
    // When it was given (its day is the review's day), as this computer
    // takes it; and the time it came with, which names it however often a
    // download brings it again (milliseconds since the epoch, both).
    qint64 given = 0;
    qint64 sent = 0;
    // What was answered (the options' letters).
    QString answer;
};

// The review schedule kept beside the bank in a plain SQLite file of its
// own (question ids and memory states only, never question text), so the
// bank keeps the format the services and the repair expect. Every write is
// one transaction. Safe to use from several threads.
class ReviewSchedule
{
public:
    explicit ReviewSchedule(const QString& file, const FsrsScheduler& scheduler = FsrsScheduler());
    ~ReviewSchedule();
    ReviewSchedule(const ReviewSchedule&) = delete;
    ReviewSchedule& operator=(const ReviewSchedule&) = delete;

    // "<folder>/MedicalDB.review.db" beside "<folder>/MedicalDB.db".
    static QString fileBeside(const QString& bankFile);

    // Only a regular file (or none yet): a link could make the program write
    // outside its folder.
    bool open(QString* error = nullptr);
    void close();
    // Why `file` cannot serve as a schedule, in the engine's words; empty
    // when it is a regular, whole database with the schedule table. Read
    // only; never changes the file.
    static QString examine(const QString& file);
    // Whether `file` itself cannot serve as a schedule, so that only a new
    // one helps: what examine() finds, less what is no fault of the file
    // (none yet, an empty one that a full disk left unwritten, a read the
    // engine could not make for the moment). *finding says what was found.
    static bool unusable(const QString& file, QString* finding = nullptr);
    // Copies the file between writes (nothing half-written) into `target`,
    // which is replaced in one step. Every call that can fail says why
    // through its own `error`.
    bool copyTo(const QString& target, QString* error = nullptr);
    QString file() const { return m_file; }

    // A wrong answer on `day` enters a question once, as its first review;
    // false when it was already scheduled or the write failed.
    bool enterWrong(int questionId, const QDate& day, QString* error = nullptr);
    // A question added by hand, never reviewed yet: due on `day`.
    bool addByHand(int questionId, const QDate& day, QString* error = nullptr);
    // A judged answer to a scheduled question; a question that is not
    // scheduled is left alone (false).
    bool recordAnswer(int questionId, bool right, const QDate& day, QString* error = nullptr);
    bool remove(int questionId, QString* error = nullptr);

    // What a judged answer did to the schedule.
    enum class Note { Written, Unchanged, Failed };
    // A judged answer on `day`: a wrong one enters an unscheduled question
    // (its first review) or counts as a lapse; a right one moves a scheduled
    // question on and leaves others alone.
    Note noteJudged(int questionId, bool right, const QDate& day, QString* error = nullptr);
    // The judged answers of a graded paper (question id, right) in one
    // transaction: the number written, -1 when nothing could be written.
    int noteGraded(const QVector<QPair<int, bool>>& answers, const QDate& day, QString* error = nullptr);

    // Answers given on another computer, in the order they were given and
    // each once, however often they come: a wrong one enters its question or
    // counts as a lapse, a right one moves a scheduled question on. One
    // older than the question's last review here only counts: the later
    // review already decided when it falls due. In one transaction: the
    // number written, -1 when nothing could be written.
    int noteSynced(QVector<SyncedAnswer> answers, QString* error = nullptr);

    // Kept answers judged again against a corrected key (question, now
    // right), in one transaction. One now right no longer stands as the
    // lapses it was scheduled by: a question that only ever lapsed leaves
    // the schedule, another moves on as by a right answer on `day`. One now
    // wrong is noted as a wrong answer on `day`. The number written, -1
    // when nothing could be written.
    int noteRejudged(const QVector<QPair<int, bool>>& verdicts, const QDate& day, QString* error = nullptr);

    // A question reviewed in a sitting of `day`'s review; each question
    // counts once a day. Days before `day` are forgotten.
    bool noteDayReview(int questionId, const QDate& day, QString* error = nullptr);
    // The questions reviewed in `day`'s sittings so far.
    int dayReviews(const QDate& day);

    bool contains(int questionId);
    bool item(int questionId, ReviewItem& out);
    // Due on or before `day`, most overdue first, at most `limit` (0: all).
    QList<ReviewItem> dueList(const QDate& day, int limit = 0);
    int dueCount(const QDate& day);
    // Questions falling due on each of `days` days from `from` (the first
    // count includes everything overdue).
    QVector<int> dueCounts(const QDate& from, int days);
    // The nearest due day after `day`; null when nothing falls due later.
    QDate nextDueAfter(const QDate& day);
    // Every scheduled question's id.
    QVector<int> questionIds();
    // Removes every question `exists` refuses; the number removed, -1 on
    // failure.
    int prune(const std::function<bool(int)>& exists, QString* error = nullptr);

private:
    // The reason a call failed reaches its caller through the call's own
    // `error` as the call ends, still under the lock: the schedule is shared
    // by the window, the workers and the synchronisation, and a reason left
    // for a later read could be another thread's. A nested call's reason
    // becomes its caller's.
    class Reason
    {
    public:
        Reason(QString& scratch, QString* out) : m_scratch(scratch), m_out(out) { m_scratch.clear(); }
        ~Reason()
        {
            if (m_out)
                *m_out = m_scratch;
        }
        Reason(const Reason&) = delete;
        Reason& operator=(const Reason&) = delete;

    private:
        QString& m_scratch;
        QString* m_out;
    };

    // examine(), with the engine's code of what it found (0: no engine
    // failure).
    static QString examineFile(const QString& file, int* engineCode);
    // 1 found, 0 not scheduled, -1 the read failed.
    int find(int questionId, ReviewItem& out);
    ReviewItem firstWrong(int questionId, const QDate& day) const;
    ReviewItem answered(ReviewItem it, bool right, const QDate& day) const;
    // 1 written, 0 already noted or nothing to note, -1 failed.
    int noteOneSynced(const SyncedAnswer& answer);
    bool ensureOpen();
    bool exec(const char* sql);
    // Rolls the open transaction back, keeping the failing step's reason: -1.
    int rollBack();
    bool write(const ReviewItem& item);
    bool fail(const QString& what);

    QString m_file;
    FsrsScheduler m_scheduler;
    sqlite3* m_db = nullptr;
    // Within one call only, under the lock (Reason).
    QString m_failure;
    mutable QRecursiveMutex m_lock;
};
