#include "ReviewBook.h"

#include "ReviewSchedule.h"
#include "ReviewSettings.h"
#include "SqliteClass.h"
#include "StoreClock.h"

#include <QDebug>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace {

QMutex g_lock;
std::unique_ptr<ReviewSchedule> g_schedule;

} // namespace

ReviewSchedule* ReviewBook::schedule()
{
    const ReviewSettings settings = ReviewSettings::load();
    const QString folder = SqliteClass::getInstance()->getDBPath();
    QMutexLocker locker(&g_lock);
    if (!settings.enabled || folder.isEmpty()) {
        g_schedule.reset();
        return nullptr;
    }
    const QString file = ReviewSchedule::fileBeside(QDir(folder).filePath(QStringLiteral("MedicalDB.db")));
    if (g_schedule && g_schedule->file() == file)
        return g_schedule.get();

    std::unique_ptr<ReviewSchedule> opened(new ReviewSchedule(file, FsrsScheduler(settings.retention)));
    if (!opened->open()) {
        qWarning() << "review schedule not opened:" << opened->lastError();
        g_schedule.reset();
        return nullptr;
    }
    g_schedule = std::move(opened);
    return g_schedule.get();
}

QDate ReviewBook::today()
{
    return StoreClock::now().date();
}

bool ReviewBook::noteAnswer(int questionId, bool right)
{
    ReviewSchedule* reviews = schedule();
    if (!reviews || questionId <= 0)
        return false;
    const ReviewSchedule::Note note = reviews->noteJudged(questionId, right, today());
    if (note == ReviewSchedule::Note::Failed)
        qWarning() << "review schedule not written for question" << questionId << ":" << reviews->lastError();
    return note == ReviewSchedule::Note::Written;
}

int ReviewBook::noteGraded(const QVector<QPair<int, bool>>& answers)
{
    ReviewSchedule* reviews = schedule();
    if (!reviews || answers.isEmpty())
        return 0;
    const int written = reviews->noteGraded(answers, today());
    if (written < 0)
        qWarning() << "review schedule not written for a graded paper of" << answers.size()
                   << "questions:" << reviews->lastError();
    return written;
}

void ReviewBook::release()
{
    QMutexLocker locker(&g_lock);
    g_schedule.reset();
}
