#include "StoreClock.h"

#include "BankSchema.h"

#include <QDebug>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_clockLock;
QDateTime g_fixed;

// Reads the digits text[from, from + count); -1 when one is not a digit.
int digitsAt(const QString& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const ushort c = text.at(i).unicode();
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The stored forms "yyyy-MM-dd hh:mm:ss" and "...:zzz" read by position.
// Lists read thousands of times per load, and the format parser costs
// tens of microseconds each; null for anything else, which then goes to
// the parser.
QDateTime readFixedTime(const QString& text)
{
    if (text.size() != 19 && text.size() != 23)
        return QDateTime();
    static const int at[] = {4, 7, 10, 13, 16};
    static const char expected[] = {'-', '-', ' ', ':', ':'};
    for (int i = 0; i < 5; ++i) {
        if (text.at(at[i]) != QLatin1Char(expected[i]))
            return QDateTime();
    }
    if (text.size() == 23 && text.at(19) != QLatin1Char(':'))
        return QDateTime();
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    const int msec = text.size() == 23 ? digitsAt(text, 20, 3) : 0;
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || msec < 0)
        return QDateTime();
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    const QDateTime read(date, time);
    // A local time the clock skips (a daylight-saving gap) is left to the parser.
    return read.date() == date && read.time() == time ? read : QDateTime();
}

} // namespace

int StoreClock::daysAhead()
{
#ifdef KESTROVA_SHIFTABLE_CLOCK
    // The stamped answers are synchronised: only a plain count of days
    // forward, up to ten years, moves the clock; anything else is refused.
    const QByteArray text = qgetenv("KESTROVA_DAYS_AHEAD");
    if (text.isEmpty())
        return 0;
    bool plain = text.size() <= 4;
    for (const char c : text)
        plain = plain && c >= '0' && c <= '9';
    const int days = plain ? text.toInt() : -1;
    if (days >= 0 && days <= 3650)
        return days;
    // Told once per value, and as a debug line: the program's log leaves
    // warnings out, and this one must reach it.
    static QByteArray told;
    {
        QMutexLocker locker(&g_clockLock);
        if (told == text)
            return 0;
        told = text;
    }
    qDebug() << "[Error:]" << "KESTROVA_DAYS_AHEAD refused:" << text
             << "- only a whole number of days from 0 to 3650 moves the clock; the clock is not moved";
    return 0;
#else
    return 0;
#endif
}

QDateTime StoreClock::now()
{
    {
        QMutexLocker locker(&g_clockLock);
        if (g_fixed.isValid())
            return g_fixed;
    }
    const int days = daysAhead();
    const QDateTime current = QDateTime::currentDateTime();
    if (days == 0)
        return current;
    static const bool told = [days] {
        qDebug() << "store clock moved on by KESTROVA_DAYS_AHEAD days:" << days;
        return true;
    }();
    Q_UNUSED(told)
    return current.addDays(days);
}

void StoreClock::setFixedNow(const QDateTime& fixed)
{
    QMutexLocker locker(&g_clockLock);
    g_fixed = fixed;
}

void StoreClock::useSystemClock()
{
    QMutexLocker locker(&g_clockLock);
    g_fixed = QDateTime();
}

QDateTime StoreClock::parseAnswerTime(const QString& text)
{
    if (text.isEmpty())
        return QDateTime();
    const QDateTime fixed = readFixedTime(text);
    if (fixed.isValid())
        return fixed;
    QDateTime time = QLocale::c().toDateTime(text, BankSchema::kAnswerTimeFormat);
    if (!time.isValid())
        time = QLocale::c().toDateTime(text, BankSchema::kRecordTimeFormat);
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
    return QLocale::c().toDateTime(text, BankSchema::kRecordTimeFormat);
}

QString StoreClock::answerTimeText(const QDateTime& time)
{
    return QLocale::c().toString(time, BankSchema::kAnswerTimeFormat);
}

QString StoreClock::recordTimeText(const QDateTime& time)
{
    return QLocale::c().toString(time, BankSchema::kRecordTimeFormat);
}
