#include "ReviewBook.h"

#include "AtomicFile.h"
#include "ReviewSchedule.h"
#include "ReviewSettings.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "StoreStatement.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <memory>

namespace {

QMutex g_lock;
std::shared_ptr<ReviewSchedule> g_schedule;
// Counts release() calls: an opening that a release overtook (its file may
// have been replaced meanwhile) is not kept.
int g_releases = 0;

// Ids bound per statement when checking which questions the bank holds.
const int kIdsPerStatement = 500;

// Which of `ids` the open bank holds, a statement per few hundred ids: the
// cost follows the ids asked about, never the bank's size. False when the
// bank could not be read.
bool heldByBank(const QVector<int>& ids, QSet<int>* held)
{
    for (int from = 0; from < ids.size(); from += kIdsPerStatement) {
        const int count = qMin(kIdsPerStatement, ids.size() - from);
        QString marks = QStringLiteral("?");
        marks += QStringLiteral(",?").repeated(count - 1);
        QVariantList bound;
        bound.reserve(count);
        for (int i = from; i < from + count; ++i)
            bound << ids.at(i);
        StoreStatement st(QStringLiteral("select queId from tQue where queId in (%1)").arg(marks), bound);
        if (!st.exec())
            return false;
        while (st.next())
            held->insert(st.toInt(0));
    }
    return true;
}

// Drops what the bank no longer holds, once per opening: the scheduled ids
// are looked up in the bank. A bank that cannot be read, or holds none of
// them, prunes nothing.
void pruneMissing(ReviewSchedule& reviews)
{
    // Looked up a few hundred at a time, each under the store's lock on its
    // own: the opening may run on a worker. A bank reopened in between (a
    // restore, a repair) would mix two banks' answers: then nothing is
    // pruned.
    SqliteClass* store = SqliteClass::getInstance();
    const qint64 opening = store->changeStamp() >> 40;
    const QVector<int> scheduled = reviews.questionIds();
    QSet<int> held;
    if (!heldByBank(scheduled, &held)) {
        qWarning() << "review schedule not pruned: the bank's questions could not be read";
        return;
    }
    if (opening < 0 || store->changeStamp() >> 40 != opening) {
        qWarning() << "review schedule not pruned: the bank was opened again while its questions were read";
        return;
    }
    if (held.isEmpty())
        return;
    const int removed = reviews.prune([&held](int id) { return held.contains(id); });
    if (removed < 0)
        qWarning() << "review schedule not pruned:" << reviews.lastError();
    else if (removed > 0)
        qInfo() << "review schedule: dropped" << removed << "questions no longer in the bank";
}

} // namespace

namespace {

QString scheduleFileOfOpenBank()
{
    const QString bank = SqliteClass::getInstance()->bankFile();
    return bank.isEmpty() ? QString() : ReviewSchedule::fileBeside(bank);
}

} // namespace

bool ReviewBook::needsOpening()
{
    if (!ReviewSettings::load().enabled)
        return false;
    const QString file = scheduleFileOfOpenBank();
    QMutexLocker locker(&g_lock);
    return !file.isEmpty() && (!g_schedule || g_schedule->file() != file);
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
        QMutexLocker locker(&g_lock);
        if (!settings.enabled || file.isEmpty()) {
            g_schedule.reset();
            return nullptr;
        }
        if (g_schedule && g_schedule->file() == file)
            return g_schedule;
        releases = g_releases;
    }

    // Opened and pruned without the lock: the prune reads the bank under the
    // store's lock, which a restore holds while it calls release().
    std::unique_ptr<ReviewSchedule> opened(new ReviewSchedule(file, FsrsScheduler(settings.retention)));
    if (!opened->open()) {
        qWarning() << "review schedule not opened:" << opened->lastError();
        QMutexLocker locker(&g_lock);
        g_schedule.reset();
        return nullptr;
    }
    pruneMissing(*opened);

    QMutexLocker locker(&g_lock);
    if (g_releases != releases) {
        *overtaken = true;
        return nullptr;
    }
    if (!g_schedule || g_schedule->file() != file)
        g_schedule = std::move(opened);
    return g_schedule;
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
    const ReviewSchedule::Note note = reviews->noteJudged(questionId, right, today());
    if (note == ReviewSchedule::Note::Failed)
        qWarning() << "review schedule not written for question" << questionId << ":" << reviews->lastError();
    return note == ReviewSchedule::Note::Written;
}

bool ReviewBook::noteDayReview(int questionId)
{
    const std::shared_ptr<ReviewSchedule> reviews = schedule();
    if (!reviews)
        return false;
    if (!reviews->noteDayReview(questionId, today())) {
        qWarning() << "today's review count not written for question" << questionId << ":" << reviews->lastError();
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
    const int written = reviews->noteGraded(answers, today());
    if (written < 0)
        qWarning() << "review schedule not written for a graded paper of" << answers.size()
                   << "questions:" << reviews->lastError();
    return written;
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
    QMutexLocker locker(&g_lock);
    if (g_schedule && g_schedule->file() == source)
        return g_schedule->copyTo(target);
    return AtomicFile::copy(source, target);
}

void ReviewBook::release()
{
    QMutexLocker locker(&g_lock);
    g_schedule.reset();
    ++g_releases;
}
