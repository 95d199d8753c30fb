#pragma once

#include <QDateTime>
#include <QString>

// The store's one reading of the local clock, and the readers of the time
// texts it writes. Tests fix "now" so that stored times never depend on the
// day they run.
//
// Builds other than Release also read KESTROVA_DAYS_AHEAD (a plain decimal
// count of days from 0 to 3650; anything else is refused and logged) and move the system clock on by that much, so that a person
// trying the program can see tomorrow's review without touching the
// machine's clock. An installed program never reads it.
class StoreClock
{
public:
    static QDateTime now();
    // The days KESTROVA_DAYS_AHEAD moves the clock on; 0 in a Release build.
    static int daysAhead();

    // Every later now() answers `fixed` until useSystemClock().
    static void setFixedNow(const QDateTime& fixed);
    static void useSystemClock();

    // A stored answer time ("yyyy-MM-dd hh:mm:ss:zzz"; the form without
    // milliseconds is read too) as a local date-time; null when unreadable.
    static QDateTime parseAnswerTime(const QString& text);
    // The same, cut to the second.
    static QDateTime parseAnswerTimeToSecond(const QString& text);
    // An exam-record time ("yyyy-MM-dd hh:mm:ss").
    static QDateTime parseRecordTime(const QString& text);

    // The stored forms of those, in ASCII digits whatever the system's
    // language: the readers above and other programs take no other.
    static QString answerTimeText(const QDateTime& time);
    static QString recordTimeText(const QDateTime& time);
};
