#include "ReviewBook.h"

#include "AtomicFile.h"
#include "BankSchema.h"
#include "DiskFull.h"
#include "FileFaults.h"
#include "ReviewSchedule.h"
#include "ReviewSettings.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "StoreStatement.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Ids bound per statement when checking which questions the bank holds.
const int kIdsPerStatement = 500;

} // namespace

ReviewBook::ReviewBook(SqliteClass& store)
    : m_store(store)
{
}

// Which of `ids` the open bank holds, a statement per few hundred ids: the
// cost follows the ids asked about, never the bank's size. A question an
// update removed is kept in the bank marked deleted: it is no question of
// the bank's any more (`held`), only one it knows (`known`, when given).
// False when the bank could not be read.
bool ReviewBook::heldByBank(const QVector<int>& ids, QSet<int>* held, QSet<int>* known)
{
    for (int from = 0; from < ids.size(); from += kIdsPerStatement) {
        const int count = qMin(kIdsPerStatement, ids.size() - from);
        QString marks = QStringLiteral("?");
        marks += QStringLiteral(",?").repeated(count - 1);
        QVariantList bound;
        bound.reserve(count);
        for (int i = from; i < from + count; ++i)
            bound << ids.at(i);
        StoreStatement st(m_store, QStringLiteral("select queId, ifnull(IsDel, '') from tQue where queId in (%1)").arg(marks),
                          bound);
        if (!st.exec())
            return false;
        while (st.next()) {
            if (known)
                known->insert(st.toInt(0));
            if (st.text(1) != BankSchema::kDeleted)
                held->insert(st.toInt(0));
        }
    }
    return true;
}

// Drops what the bank no longer holds, once per opening: the scheduled ids
// are looked up in the bank, and the ones it lacks or holds deleted go. A
// bank that cannot be read, or knows none of them (another bank's
// schedule), prunes nothing.
void ReviewBook::pruneMissing(ReviewSchedule& reviews)
{
    // Looked up a few hundred at a time, each under the store's lock on its
    // own: the opening may run on a worker. A bank reopened in between (a
    // restore, a repair) would mix two banks' answers: then nothing is
    // pruned.
    const qint64 opening = m_store.changeStamp() >> 40;
    const QVector<int> scheduled = reviews.questionIds();
    QSet<int> held;
    QSet<int> known;
    if (!heldByBank(scheduled, &held, &known)) {
        qWarning() << "review schedule not pruned: the bank's questions could not be read";
        return;
    }
    if (opening < 0 || m_store.changeStamp() >> 40 != opening) {
        qWarning() << "review schedule not pruned: the bank was opened again while its questions were read";
        return;
    }
    if (known.isEmpty())
        return;
    QString error;
    const int removed = reviews.prune([&held](int id) { return held.contains(id); }, &error);
    if (removed < 0)
        qWarning() << "review schedule not pruned:" << error;
    else if (removed > 0)
        qInfo() << "review schedule: dropped" << removed << "questions no longer in the bank";
}

QString ReviewBook::scheduleFileOfOpenBank()
{
    const QString bank = m_store.bankFile();
    return bank.isEmpty() ? QString() : ReviewSchedule::fileBeside(bank);
}

bool ReviewBook::needsOpening()
{
    if (!ReviewSettings::load().enabled)
        return false;
    const QString file = scheduleFileOfOpenBank();
    QMutexLocker locker(&m_lock);
    return !file.isEmpty() && (!m_schedule || m_schedule->file() != file);
}

std::shared_ptr<ReviewSchedule> ReviewBook::schedule()
{
    // A second try only when a release() came during the first opening.
    for (int attempt = 0;; ++attempt) {
        bool overtaken = false;
        std::shared_ptr<ReviewSchedule> reviews = openSchedule(&overtaken);
        if (!overtaken || attempt == 1)
            return overtaken ? nullptr : reviews;
    }
}

std::shared_ptr<ReviewSchedule> ReviewBook::openSchedule(bool* overtaken)
{
    const ReviewSettings settings = ReviewSettings::load();
    const QString file = scheduleFileOfOpenBank();
    int releases = 0;
    {
        QMutexLocker locker(&m_lock);
        if (!settings.enabled || file.isEmpty()) {
            m_schedule.reset();
            return nullptr;
        }
        if (m_schedule && m_schedule->file() == file)
            return m_schedule;
        releases = m_releases;
    }

    // Opened and pruned without the lock: the prune reads the bank under the
    // store's lock, which a restore holds while it calls release().
    std::unique_ptr<ReviewSchedule> opened(new ReviewSchedule(file, FsrsScheduler(settings.retention)));
    QString error;
    if (!opened->open(&error)) {
        {
            QMutexLocker locker(&m_lock);
            m_schedule.reset();
        }
        reportProblem(file, error);
        return nullptr;
    }
    pruneMissing(*opened);

    QMutexLocker locker(&m_lock);
    if (m_releases != releases) {
        *overtaken = true;
        return nullptr;
    }
    if (!m_schedule || m_schedule->file() != file)
        m_schedule = std::move(opened);
    // Made or opened for writing: a later failure is news.
    m_toldNotWritten.remove(file);
    return m_schedule;
}

QDate ReviewBook::today()
{
    return StoreClock::now().date();
}

bool ReviewBook::noteAnswer(int questionId, bool right)
{
    const std::shared_ptr<ReviewSchedule> reviews = schedule();
    if (!reviews || questionId <= 0)
        return false;
    QString error;
    const ReviewSchedule::Note note = reviews->noteJudged(questionId, right, today(), &error);
    if (note == ReviewSchedule::Note::Failed) {
        qWarning() << "review schedule not written for question" << questionId << ":" << error;
        reportProblem(reviews->file(), error);
    } else if (note == ReviewSchedule::Note::Written) {
        wroteTo(reviews->file());
    }
    return note == ReviewSchedule::Note::Written;
}

bool ReviewBook::noteDayReview(int questionId)
{
    const std::shared_ptr<ReviewSchedule> reviews = schedule();
    if (!reviews)
        return false;
    QString error;
    if (!reviews->noteDayReview(questionId, today(), &error)) {
        qWarning() << "today's review count not written for question" << questionId << ":" << error;
        return false;
    }
    return true;
}

int ReviewBook::reviewsLeftToday(ReviewSchedule& schedule)
{
    return qMax(0, ReviewSettings::load().dailyLimit - schedule.dayReviews(today()));
}

int ReviewBook::noteGraded(const QVector<QPair<int, bool>>& answers)
{
    const std::shared_ptr<ReviewSchedule> reviews = schedule();
    if (!reviews || answers.isEmpty())
        return 0;
    QString error;
    const int written = reviews->noteGraded(answers, today(), &error);
    if (written < 0) {
        qWarning() << "review schedule not written for a graded paper of" << answers.size()
                   << "questions:" << error;
        reportProblem(reviews->file(), error);
    } else {
        wroteTo(reviews->file());
    }
    return written;
}

int ReviewBook::noteRejudged(const QVector<QPair<int, bool>>& verdicts)
{
    const std::shared_ptr<ReviewSchedule> reviews = schedule();
    if (!reviews || verdicts.isEmpty())
        return 0;
    QString error;
    const int written = reviews->noteRejudged(verdicts, today(), &error);
    if (written < 0) {
        qWarning() << "review schedule not written for" << verdicts.size()
                   << "answers judged again against a corrected key:" << error;
        reportProblem(reviews->file(), error);
    } else {
        wroteTo(reviews->file());
    }
    return written;
}

int ReviewBook::noteSynced(const QVector<SyncedAnswer>& answers, QString* why)
{
    const std::shared_ptr<ReviewSchedule> reviews = schedule();
    if (!reviews || answers.isEmpty())
        return 0;
    QString error;
    const int written = reviews->noteSynced(answers, &error);
    if (written < 0) {
        qWarning() << "review schedule not written for" << answers.size()
                   << "synchronised answers:" << error;
        reportProblem(reviews->file(), error);
        if (why)
            *why = error;
    } else {
        wroteTo(reviews->file());
    }
    return written;
}

int ReviewBook::forget(const QVector<int>& questionIds, QString* why)
{
    if (questionIds.isEmpty())
        return 0;
    const std::shared_ptr<ReviewSchedule> reviews = schedule();
    if (!reviews)
        return 0;
    const QSet<int> cleared(questionIds.begin(), questionIds.end());
    QString error;
    const int removed = reviews->prune([&cleared](int id) { return !cleared.contains(id); }, &error);
    if (removed < 0) {
        qWarning() << "review schedule: cleared questions not removed:" << error;
        reportProblem(reviews->file(), error);
        if (why)
            *why = error;
    } else {
        wroteTo(reviews->file());
    }
    return removed;
}

QList<ReviewItem> ReviewBook::dueList(const QDate& day, int limit)
{
    const std::shared_ptr<ReviewSchedule> reviews = schedule();
    if (!reviews)
        return {};
    const QList<ReviewItem> due = reviews->dueList(day);
    if (due.isEmpty())
        return due;

    QVector<int> ids;
    ids.reserve(due.size());
    for (const ReviewItem& item : due)
        ids << item.questionId;
    QSet<int> inBank;
    if (!heldByBank(ids, &inBank)) {
        qWarning() << "review due list: the bank's questions could not be read";
        return {};
    }

    QList<ReviewItem> kept;
    for (const ReviewItem& item : due) {
        if (!inBank.contains(item.questionId))
            continue;
        kept.append(item);
        if (limit > 0 && kept.size() >= limit)
            break;
    }
    return kept;
}

bool ReviewBook::copyFile(const QString& source, const QString& target)
{
    QMutexLocker locker(&m_lock);
    if (m_schedule && m_schedule->file() == source)
        return m_schedule->copyTo(target);
    return AtomicFile::copy(source, target);
}

void ReviewBook::release()
{
    QMutexLocker locker(&m_lock);
    m_schedule.reset();
    ++m_releases;
}

void ReviewBook::setProblemHandler(const ProblemHandler& handler)
{
    QMutexLocker locker(&m_lock);
    m_problemHandler = handler;
    m_told.clear();
    m_toldNotWritten.clear();
}

void ReviewBook::reportProblem(const QString& file, const QString& why)
{
    // Warnings do not reach the program's log; this must.
    qDebug() << "[Error:]" << "review schedule failed:" << file << why;
    // Only a file the engine cannot read as a schedule is unreadable; a
    // write that failed on a sound one (above all on a full disk) says
    // nothing against the file, which stays as it is.
    QString finding;
    const Problem problem =
        !DiskFull::in(why) && ReviewSchedule::unusable(file, &finding) ? Problem::Unreadable : Problem::NotWritten;
    if (problem == Problem::Unreadable)
        qDebug() << "[Error:]" << "review schedule unreadable:" << file << finding;
    ProblemHandler handler;
    {
        QMutexLocker locker(&m_lock);
        QSet<QString>& told = problem == Problem::Unreadable ? m_told : m_toldNotWritten;
        if (told.contains(file))
            return;
        told.insert(file);
        handler = m_problemHandler;
    }
    if (handler)
        handler(file, why, problem);
}

void ReviewBook::wroteTo(const QString& file)
{
    QMutexLocker locker(&m_lock);
    m_toldNotWritten.remove(file);
}

QString ReviewBook::keptName(const QString& file)
{
    for (int n = 1; n <= 99; ++n) {
        const QString name = file + QStringLiteral(".damaged") + (n == 1 ? QString() : QString::number(n));
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            return name;
    }
    return QString();
}

ReviewBook::Fresh ReviewBook::startAfresh(const QString& file, QString* keptAs, SystemError* why)
{
    release();
    const QFileInfo info(file);
    const bool present = info.exists() || info.isSymLink();
    // Asked about a file that failed to read; one that reads now (its
    // failure was passing, or it was put right meanwhile) is never moved.
    if (present && !ReviewSchedule::unusable(file)) {
        qDebug() << "review schedule reads as a schedule, kept in use:" << file;
        QMutexLocker locker(&m_lock);
        m_told.remove(file);
        return Fresh::Readable;
    }
    bool moved = !present;
    const QString aside = moved ? QString() : keptName(file);
    if (keptAs)
        *keptAs = aside;
    // rename(2) moves a link, a file or a folder alike, never what a link
    // names; nothing that is already kept is replaced.
    if (!moved && !aside.isEmpty()) {
        SystemError failure;
        moved = !FileFaults::fails(FileFaults::Step::Rename, aside, &failure)
             && std::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) == 0;
        if (!moved && failure.isEmpty())
            failure = SystemError::last();
        if (!moved && why)
            *why = failure;
    } else if (!moved && why) {
        *why = SystemError::text(QStringLiteral("已保留的旧文件过多"));
    }
    if (!moved) {
        qDebug() << "[Error:]" << "review schedule not put aside:" << file << (why ? why->words() : QString());
        return Fresh::NotMoved;
    }
    // A journal left beside the old file would be played into the new one.
    QFile::remove(file + QStringLiteral("-journal"));
    qDebug() << "review schedule put aside:" << aside;
    // Started only once the new file holds its tables.
    QString error;
    {
        ReviewSchedule fresh(file);
        if (!fresh.open(&error)) {
            qDebug() << "[Error:]" << "new review schedule not made:" << file << error;
            if (why)
                *why = SystemError::text(error);
            return Fresh::NotMade;
        }
    }
    qDebug() << "a new review schedule starts:" << file;
    QMutexLocker locker(&m_lock);
    m_told.remove(file);
    return Fresh::Started;
}
