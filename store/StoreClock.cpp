#include "StoreClock.h"

#include "BankSchema.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_lock;
QDateTime g_fixed;

} // namespace

QDateTime StoreClock::now()
{
    QMutexLocker locker(&g_lock);
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

void StoreClock::setFixedNow(const QDateTime& fixed)
{
    QMutexLocker locker(&g_lock);
    g_fixed = fixed;
}

void StoreClock::useSystemClock()
{
    QMutexLocker locker(&g_lock);
    g_fixed = QDateTime();
}

QDateTime StoreClock::parseAnswerTime(const QString& text)
{
    if (text.isEmpty())
        return QDateTime();
    QDateTime time = QDateTime::fromString(text, BankSchema::kAnswerTimeFormat);
    if (!time.isValid())
        time = QDateTime::fromString(text, BankSchema::kRecordTimeFormat);
    return time;
}

QDateTime StoreClock::parseAnswerTimeToSecond(const QString& text)
{
    QDateTime time = parseAnswerTime(text);
    if (!time.isValid())
        return time;
    const QTime t = time.time();
    return QDateTime(time.date(), QTime(t.hour(), t.minute(), t.second()));
}

QDateTime StoreClock::parseRecordTime(const QString& text)
{
    if (text.isEmpty())
        return QDateTime();
    return QDateTime::fromString(text, BankSchema::kRecordTimeFormat);
}
