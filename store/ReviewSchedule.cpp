/*
 * Keeps a spaced-repetition schedule in an SQLite file, one row per question with its memory
 * state, due date and counts. A judged answer is looked up with find(), turned into a new row by
 * firstWrong() or answered(), and stored by write(). Methods share one connection under m_lock and
 * open it on demand through ensureOpen(); nested calls take the lock again, so it has to be
 * recursive. Failures leave their words in m_failure. examineFile() judges a file over a read-only
 * connection of its own.
 */
#include "ReviewSchedule.h"

#include "AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Run at every opening, so each statement has to leave existing tables alone. last_review may be
// null (a question added by hand has none yet); due may not.
const char* const kCreate =
    "create table if not exists schedule ("
    " question_id integer primary key,"
    " stability real not null,"
    " difficulty real not null,"
    " last_review text,"
    " due text not null,"
    " reviews integer not null default 0,"
    " lapses integer not null default 0);"
    "create index if not exists schedule_due on schedule(due);"
    "create table if not exists day_reviews ("
    " day text not null,"
    " question_id integer not null,"
    " primary key (day, question_id));"
    // The answers of other computers already noted: the question and the
    // time and verdict they came with.
    "create table if not exists synced_answers ("
    " question_id integer not null,"
    " sent integer not null,"
    " right integer not null,"
    " primary key (question_id, sent, right)) without rowid;";

// Dates are stored as ISO text: the order of the text is the order of the
// days, whatever the locale.
QString dayText(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// Null text and text that is no ISO date both give an invalid QDate, so a null last_review reads
// back as never reviewed.
QDate dayFrom(const unsigned char* text)
{
    if (!text)
        return QDate();
    return QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(text)), Qt::ISODate);
}

// A prepared statement finalised on every path.
class Statement
{
public:
    Statement(sqlite3* db, const char* sql)
    {
        // A failed prepare leaves a null statement: callers ask ok() before binding, and
        // finalising null does nothing.
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            m_st = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_st != nullptr; }
    sqlite3_stmt* get() const { return m_st; }
    void bind(int i, int v) { sqlite3_bind_int(m_st, i, v); }
    void bind(int i, double v) { sqlite3_bind_double(m_st, i, v); }
    void bind(int i, const QString& v)
    {
        // Empty text becomes SQL null. That is how an unset last_review is stored, and why an
        // invalid due date is refused by the column's not null instead of being kept as an empty
        // string, which would sort before every real day.
        if (v.isEmpty()) {
            sqlite3_bind_null(m_st, i);
            return;
        }
        const QByteArray utf8 = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone before step() runs.
        sqlite3_bind_text(m_st, i, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(m_st); }

private:
    sqlite3_stmt* m_st = nullptr;
};

// Reads by position, so it fits only a select of kColumns in that order.
ReviewItem readItem(sqlite3_stmt* st)
{
    ReviewItem it;
    it.questionId = sqlite3_column_int(st, 0);
    it.memory.stability = sqlite3_column_double(st, 1);
    it.memory.difficulty = sqlite3_column_double(st, 2);
    it.lastReview = dayFrom(sqlite3_column_text(st, 3));
    it.due = dayFrom(sqlite3_column_text(st, 4));
    it.reviews = sqlite3_column_int(st, 5);
    it.lapses = sqlite3_column_int(st, 6);
    return it;
}

// Adding or moving a name here means changing the indexes in readItem() too. open() and
// examineFile() also select these columns to test a file's shape.
const char* const kColumns = "question_id, stability, difficulty, last_review, due, reviews, lapses";

// Empty when `path` is missing or a regular file; else what it is.
QString notRegular(const QByteArray& path)
{
    // lstat looks at a link itself, not at its target.
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || S_ISREG(st.st_mode))
        return QString();
    return S_ISLNK(st.st_mode) ? QStringLiteral("is a link") : QStringLiteral("is not a regular file");
}

} // namespace

ReviewSchedule::ReviewSchedule(const QString& file, const FsrsScheduler& scheduler)
    : m_file(file)
    , m_scheduler(scheduler)
{
}

ReviewSchedule::~ReviewSchedule()
{
    close();
}

QString ReviewSchedule::fileBeside(const QString& bankFile)
{
    // completeBaseName() drops just the last suffix: /data/law.v2.db gives /data/law.v2.review.db,
    // in the bank's own folder.
    const QFileInfo info(bankFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".review.db"));
}

// Makes missing tables, and returns true at once when already open. The failure paths after the
// engine's open close the connection again, so once this has returned, a non-null m_db means a
// schedule table with the expected columns.
bool ReviewSchedule::open(QString* error)
{
    QMutexLocker lock(&m_lock);
    const Reason reason(m_failure, error);
    if (m_db)
        return true;
    const QByteArray path = m_file.toUtf8();
    const QString refused = notRegular(path);
    if (!refused.isEmpty()) {
        m_failure = QStringLiteral("open: ") + refused;
        return false;
    }
    // A journal that is a link would be played back from, or written to,
    // wherever it points.
    if (!notRegular(path + "-journal").isEmpty())
        ::unlink((path + "-journal").constData());
    if (sqlite3_open_v2(path.constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr)
        != SQLITE_OK) {
        // fail() reads the engine's words from m_db, so it has to come before close(). A failed
        // open can still leave a handle that needs closing.
        fail(QStringLiteral("open"));
        close();
        return false;
    }
    // Waits up to two seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(m_db, 2000);
    if (!exec(kCreate)) {
        close();
        return false;
    }
    // A table of that name but another shape is not a schedule.
    const QByteArray probe = QByteArray("select ") + kColumns + " from schedule limit 0";
    bool shaped = false;
    {
        // Preparing alone checks the column names; no row is read. The block finalises the
        // statement before any close(), since sqlite3_close() refuses a connection that still has
        // one.
        Statement shape(m_db, probe.constData());
        shaped = shape.ok();
    }
    if (!shaped) {
        fail(QStringLiteral("open"));
        close();
        return false;
    }
    return true;
}

QString ReviewSchedule::examine(const QString& file)
{
    int engineCode = 0;
    return examineFile(file, &engineCode);
}

// Whether the file itself, not the moment, keeps it from being a schedule. A missing file gives
// false, because open() can make it; a link or a folder gives true. ReviewBook puts a file aside
// only on true, so passing conditions have to answer false.
bool ReviewSchedule::unusable(const QString& file, QString* finding)
{
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return false;
    // An empty file is an empty database: the schedule's tables are made in
    // it at the next opening.
    if (info.isFile() && !info.isSymLink() && info.size() == 0)
        return false;
    int engineCode = 0;
    const QString found = examineFile(file, &engineCode);
    if (finding)
        *finding = found;
    // The low byte is the primary code: SQLITE_BUSY_RECOVERY, 261, gives 5, SQLITE_BUSY. The codes
    // listed tell of locks, memory, space, access or an interruption, so the finding is handed
    // back but does not count against the file.
    switch (engineCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
        return false;
    default:
        return !found.isEmpty();
    }
}

// An empty result means that nothing wrong was found. *engineCode stays 0 when the finding comes
// from the file's kind or from the text of quick_check, and unusable() then takes the finding at
// its word.
QString ReviewSchedule::examineFile(const QString& file, int* engineCode)
{
    *engineCode = 0;
    const QByteArray path = file.toUtf8();
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return QStringLiteral("missing");
    const QString refused = notRegular(path);
    if (!refused.isEmpty())
        return refused;
    sqlite3* db = nullptr;
    QString finding;
    // Read-only and without the create flag, so examining a path never makes a database there.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        finding = QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot open");
        *engineCode = db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
    } else {
        // A writer of the schedule may hold it for a moment.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* st = nullptr;
        // The argument 1 ends the check at the first problem. A sound database answers with the
        // single row "ok"; other text describes the damage.
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr) != SQLITE_OK
            || sqlite3_step(st) != SQLITE_ROW) {
            finding = QString::fromUtf8(sqlite3_errmsg(db));
            *engineCode = sqlite3_extended_errcode(db);
        } else if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") != 0) {
            // Copied into a QString now, because the text belongs to the statement and goes with
            // the finalise below.
            finding = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        // The next prepare is skipped when there is already a finding; without this reset the
        // second finalise would get the same statement twice.
        st = nullptr;
        // Every column the schedule reads.
        const QByteArray probe = QByteArray("select ") + kColumns + " from schedule limit 0";
        if (finding.isEmpty() && sqlite3_prepare_v2(db, probe.constData(), -1, &st, nullptr) != SQLITE_OK) {
            finding = QString::fromUtf8(sqlite3_errmsg(db));
            *engineCode = sqlite3_extended_errcode(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return finding;
}

// Does nothing when the file is not open. Clearing m_db lets ensureOpen() open the file again at
// the next use.
void ReviewSchedule::close()
{
    QMutexLocker lock(&m_lock);
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

bool ReviewSchedule::copyTo(const QString& target, QString* error)
{
    // Held for the whole copy, so no other thread writes through this object while the file is
    // being read.
    QMutexLocker lock(&m_lock);
    const Reason reason(m_failure, error);
    if (!AtomicFile::copy(m_file, target)) {
        m_failure = QStringLiteral("copy: not written");
        return false;
    }
    return true;
}

// Lets methods be used without an earlier open(), and again after close(). A failed opening is
// tried anew at the next call.
bool ReviewSchedule::ensureOpen()
{
    return m_db || open();
}

// Always returns false, so bool methods can return it directly; find() and others that give a
// number call it and then return -1. It has to run before another call on m_db replaces the
// engine's message.
bool ReviewSchedule::fail(const QString& what)
{
    m_failure = what + QStringLiteral(": ")
              + (m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("not open"));
    return false;
}

bool ReviewSchedule::exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        m_failure = QString::fromUtf8(message ? message : "error");
        // The message is SQLite's own allocation and goes back to it once copied.
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Undoes the transaction and gives the -1 its callers return. A rollback that fails would
// overwrite m_failure, so the words of the first failure are put back.
int ReviewSchedule::rollBack()
{
    const QString kept = m_failure;
    exec("rollback");
    m_failure = kept;
    return -1;
}

// Replaces the question's whole row, so the item has to carry every field, counts included, not
// only the changed ones.
bool ReviewSchedule::write(const ReviewItem& it)
{
    Statement st(m_db,
                 "insert or replace into schedule (question_id, stability, difficulty, last_review,"
                 " due, reviews, lapses) values (?, ?, ?, ?, ?, ?, ?)");
    if (!st.ok())
        return fail(QStringLiteral("prepare"));
    st.bind(1, it.questionId);
    st.bind(2, it.memory.stability);
    st.bind(3, it.memory.difficulty);
    st.bind(4, it.lastReview.isValid() ? dayText(it.lastReview) : QString());
    st.bind(5, dayText(it.due));
    st.bind(6, it.reviews);
    st.bind(7, it.lapses);
    if (st.step() != SQLITE_DONE)
        return fail(QStringLiteral("write"));
    return true;
}

bool ReviewSchedule::contains(int questionId)
{
    ReviewItem unused;
    return item(questionId, unused);
}

// False both for a question that is not scheduled and for a failed read; find() keeps the two
// apart.
bool ReviewSchedule::item(int questionId, ReviewItem& out)
{
    return find(questionId, out) == 1;
}

// 1 when found, 0 when not scheduled, -1 when the file could not be read. `out` is set only with
// 1.
int ReviewSchedule::find(int questionId, ReviewItem& out)
{
    QMutexLocker lock(&m_lock);
    if (!ensureOpen())
        return -1;
    const QByteArray sql = QByteArray("select ") + kColumns + " from schedule where question_id = ?";
    Statement st(m_db, sql.constData());
    if (!st.ok()) {
        fail(QStringLiteral("prepare"));
        return -1;
    }
    st.bind(1, questionId);
    const int result = st.step();
    if (result == SQLITE_DONE)
        return 0;
    if (result != SQLITE_ROW) {
        fail(QStringLiteral("read"));
        return -1;
    }
    out = readItem(st.get());
    return 1;
}

// An empty memory graded Again with no days elapsed. The wrong answer counts both as the first
// review and as a lapse.
ReviewItem ReviewSchedule::firstWrong(int questionId, const QDate& day) const
{
    ReviewItem it;
    it.questionId = questionId;
    it.memory = m_scheduler.next(FsrsMemory(), 0, FsrsScheduler::Grade::Again);
    it.lastReview = day;
    it.due = m_scheduler.dueDate(day, it.memory);
    it.reviews = 1;
    it.lapses = 1;
    return it;
}

ReviewItem ReviewSchedule::answered(ReviewItem it, bool right, const QDate& day) const
{
    // Last reviewed on the 10th and answered on the 13th gives 3 days. Answered on the 8th, after
    // a clock was moved back, it would give -2 and is held at 0; a question never reviewed also
    // counts 0.
    const int elapsed = it.lastReview.isValid() ? qMax(0, int(it.lastReview.daysTo(day))) : 0;
    const FsrsScheduler::Grade grade = right ? FsrsScheduler::Grade::Good : FsrsScheduler::Grade::Again;
    it.memory = m_scheduler.next(it.memory, elapsed, grade);
    it.lastReview = day;
    it.due = m_scheduler.dueDate(day, it.memory);
    it.reviews += 1;
    if (!right)
        it.lapses += 1;
    return it;
}

// A question already scheduled keeps its row and gives false, with no failure recorded.
bool ReviewSchedule::enterWrong(int questionId, const QDate& day, QString* error)
{
    QMutexLocker lock(&m_lock);
    const Reason reason(m_failure, error);
    if (!ensureOpen() || !day.isValid() || contains(questionId))
        return false;
    return write(firstWrong(questionId, day));
}

// Due on the day itself and without a last review, so it comes up at once and answered() reckons
// its first answer with 0 days elapsed.
bool ReviewSchedule::addByHand(int questionId, const QDate& day, QString* error)
{
    QMutexLocker lock(&m_lock);
    const Reason reason(m_failure, error);
    if (!ensureOpen() || !day.isValid() || contains(questionId))
        return false;
    ReviewItem it;
    it.questionId = questionId;
    it.due = day;
    return write(it);
}

// Moves on only a question that is already scheduled; another gives false and is not entered.
bool ReviewSchedule::recordAnswer(int questionId, bool right, const QDate& day, QString* error)
{
    QMutexLocker lock(&m_lock);
    const Reason reason(m_failure, error);
    ReviewItem it;
    if (!day.isValid() || !item(questionId, it))
        return false;
    return write(answered(it, right, day));
}

// An unscheduled question is entered by a wrong answer and left out by a right one; a scheduled
// one moves on either way. find() is used rather than contains(), so that a failed read becomes
// Failed instead of passing for a new question, whose first row would replace the history.
ReviewSchedule::Note ReviewSchedule::noteJudged(int questionId, bool right, const QDate& day, QString* error)
{
    // Held from the read to the write, so two threads cannot both work from the same old row and
    // lose one answer.
    QMutexLocker lock(&m_lock);
    const Reason reason(m_failure, error);
    if (questionId <= 0 || !day.isValid())
        return Note::Unchanged;
    ReviewItem it;
    const int found = find(questionId, it);
    if (found < 0)
        return Note::Failed;
    if (found == 0 && right)
        return Note::Unchanged;
    return write(found == 0 ? firstWrong(questionId, day) : answered(it, right, day)) ? Note::Written : Note::Failed;
}

// Gives 1 when the schedule changed, 0 when there was nothing to change, -1 on failure. Needs the
// database open. The mark and the schedule row are separate writes, so the caller's transaction
// has to join them: a mark kept without its row would make a later try skip the answer.
int ReviewSchedule::noteOneSynced(const SyncedAnswer& answer)
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(answer.given).date();
    if (answer.questionId <= 0 || !day.isValid())
        return 0;
    // The primary key does the checking: the same question, sent time and verdict coming again is
    // ignored and changes no row. sqlite3_changes() below tells of the latest insert, so no other
    // write may come between.
    Statement mark(m_db, "insert or ignore into synced_answers (question_id, sent, right) values (?, ?, ?)");
    if (!mark.ok()) {
        fail(QStringLiteral("prepare"));
        return -1;
    }
    mark.bind(1, answer.questionId);
    sqlite3_bind_int64(mark.get(), 2, answer.sent);
    mark.bind(3, answer.right ? 1 : 0);
    if (mark.step() != SQLITE_DONE) {
        fail(QStringLiteral("write"));
        return -1;
    }
    if (sqlite3_changes(m_db) == 0)
        return 0;   // noted by an earlier download
    ReviewItem it;
    const int found = find(answer.questionId, it);
    if (found < 0)
        return -1;
    if (found == 0) {
        // The mark stays although the schedule does not change.
        if (answer.right)
            return 0;
        return write(firstWrong(answer.questionId, day)) ? 1 : -1;
    }
    // An answer older than the last review only adds to the counts. With a last review on the
    // 10th, a wrong answer from the 8th raises reviews and lapses by one, while memory, last
    // review and due date stay, as the later answer already set them.
    if (it.lastReview.isValid() && day < it.lastReview) {
        it.reviews += 1;
        if (!answer.right)
            it.lapses += 1;
        return write(it) ? 1 : -1;
    }
    return write(answered(it, answer.right, day)) ? 1 : -1;
}

bool ReviewSchedule::noteDayReview(int questionId, const QDate& day, QString* error)
{
    QMutexLocker lock(&m_lock);
    const Reason reason(m_failure, error);
    if (questionId <= 0 || !day.isValid() || !ensureOpen())
        return false;
    // Only today's rows are ever read; a clock moved back keeps later ones
    // until it passes them again.
    Statement old(m_db, "delete from day_reviews where day < ?");
    // The key of day and question makes a question reviewed twice in one day count once. The
    // ignored insert still ends in SQLITE_DONE, so the repeat returns true.
    Statement st(m_db, "insert or ignore into day_reviews (day, question_id) values (?, ?)");
    if (!old.ok() || !st.ok())
        return fail(QStringLiteral("prepare"));
    old.bind(1, dayText(day));
    st.bind(1, dayText(day));
    st.bind(2, questionId);
    if (old.step() != SQLITE_DONE || st.step() != SQLITE_DONE)
        return fail(QStringLiteral("write"));
    return true;
}

// 0 stands for a failed read as well as for a day without reviews.
int ReviewSchedule::dayReviews(const QDate& day)
{
    QMutexLocker lock(&m_lock);
    if (!ensureOpen() || !day.isValid())
        return 0;
    Statement st(m_db, "select count(*) from day_reviews where day = ?");
    if (!st.ok())
        return 0;
    st.bind(1, dayText(day));
    return st.step() == SQLITE_ROW ? sqlite3_column_int(st.get(), 0) : 0;
}

bool ReviewSchedule::remove(int questionId, QString* error)
{
    QMutexLocker lock(&m_lock);
    const Reason reason(m_failure, error);
    if (!ensureOpen())
        return false;
    Statement st(m_db, "delete from schedule where question_id = ?");
    if (!st.ok())
        return fail(QStringLiteral("prepare"));
    st.bind(1, questionId);
    if (st.step() != SQLITE_DONE)
        return fail(QStringLiteral("delete"));
    // False when no row had this id, which is not recorded as a failure.
    return sqlite3_changes(m_db) > 0;
}

QList<ReviewItem> ReviewSchedule::dueList(const QDate& day, int limit)
{
    QMutexLocker lock(&m_lock);
    QList<ReviewItem> out;
    if (!ensureOpen() || !day.isValid())
        return out;
    // ISO text compares in day order, so `due <= ?` takes in overdue questions and the day itself.
    // The id settles ties, which keeps the order the same from call to call.
    const QByteArray sql = QByteArray("select ") + kColumns
                           + " from schedule where due <= ? order by due, question_id limit ?";
    Statement st(m_db, sql.constData());
    if (!st.ok()) {
        fail(QStringLiteral("prepare"));
        return out;
    }
    st.bind(1, dayText(day));
    // A negative limit means no limit in SQLite.
    st.bind(2, limit > 0 ? limit : -1);
    while (st.step() == SQLITE_ROW)
        out.append(readItem(st.get()));
    return out;
}

int ReviewSchedule::dueCount(const QDate& day)
{
    QMutexLocker lock(&m_lock);
    if (!ensureOpen() || !day.isValid())
        return 0;
    Statement st(m_db, "select count(*) from schedule where due <= ?");
    if (!st.ok())
        return 0;
    st.bind(1, dayText(day));
    return st.step() == SQLITE_ROW ? sqlite3_column_int(st.get(), 0) : 0;
}

// One count per day starting at `from`, with everything overdue added to the first. From the 10th
// over 7 days, questions due on the 7th and the 10th go to index 0, those due on the 12th to index
// 2. Zero or negative `days` gives an empty list.
QVector<int> ReviewSchedule::dueCounts(const QDate& from, int days)
{
    QMutexLocker lock(&m_lock);
    QVector<int> counts(qMax(0, days), 0);
    if (counts.isEmpty() || !ensureOpen() || !from.isValid())
        return counts;
    Statement st(m_db, "select due, count(*) from schedule where due < ? group by due");
    if (!st.ok())
        return counts;
    st.bind(1, dayText(from.addDays(days)));
    while (st.step() == SQLITE_ROW) {
        const QDate due = dayFrom(sqlite3_column_text(st.get(), 0));
        if (!due.isValid())
            continue;
        // The query stops before from + days, so the index stays below `days`; qMax lifts overdue
        // days to 0. Several due days can land there, hence the += below.
        const qint64 index = qMax<qint64>(0, from.daysTo(due));
        counts[int(index)] += sqlite3_column_int(st.get(), 1);
    }
    return counts;
}

QDate ReviewSchedule::nextDueAfter(const QDate& day)
{
    QMutexLocker lock(&m_lock);
    if (!ensureOpen() || !day.isValid())
        return QDate();
    Statement st(m_db, "select min(due) from schedule where due > ?");
    if (!st.ok())
        return QDate();
    st.bind(1, dayText(day));
    // min() over no rows still returns one row, holding null, which dayFrom() turns into an
    // invalid date: nothing is due later.
    return st.step() == SQLITE_ROW ? dayFrom(sqlite3_column_text(st.get(), 0)) : QDate();
}

// An unreadable file gives an empty list, just as an empty schedule does.
QVector<int> ReviewSchedule::questionIds()
{
    QMutexLocker lock(&m_lock);
    QVector<int> ids;
    if (!ensureOpen())
        return ids;
    Statement st(m_db, "select question_id from schedule order by question_id");
    if (!st.ok())
        return ids;
    while (st.step() == SQLITE_ROW)
        ids.append(sqlite3_column_int(st.get(), 0));
    return ids;
}

// Removes the questions for which `exists` gives false and returns their number, or -1. `exists`
// runs under m_lock with the select still open, so it should be a plain lookup, like the set tests
// ReviewBook passes.
int ReviewSchedule::prune(const std::function<bool(int)>& exists, QString* error)
{
    QMutexLocker lock(&m_lock);
    const Reason reason(m_failure, error);
    if (!ensureOpen())
        return -1;
    // Ids are gathered first and deleted afterwards, so the table does not change under the
    // running select.
    QVector<int> gone;
    {
        Statement st(m_db, "select question_id from schedule");
        if (!st.ok())
            return -1;
        while (st.step() == SQLITE_ROW) {
            const int id = sqlite3_column_int(st.get(), 0);
            if (!exists(id))
                gone.append(id);
        }
    }
    if (gone.isEmpty())
        return 0;
    // Takes the write lock at once, so a file busy elsewhere fails before the first delete. The
    // single transaction removes all the ids or none.
    if (!exec("begin immediate"))
        return -1;
    Statement del(m_db, "delete from schedule where question_id = ?");
    if (!del.ok()) {
        fail(QStringLiteral("prepare"));
        return rollBack();
    }
    for (int id : gone) {
        // A statement that has been stepped has to be reset before it takes a new binding.
        sqlite3_reset(del.get());
        del.bind(1, id);
        if (del.step() != SQLITE_DONE) {
            fail(QStringLiteral("prune"));
            return rollBack();
        }
    }
    // A commit that fails can leave the transaction open, which would make the next begin fail,
    // hence the rollback.
    if (!exec("commit"))
        return rollBack();
    return gone.size();
}
