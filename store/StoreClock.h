#pragma once

#include <QDateTime>
#include <QString>

// The store's one reading of the local clock, and the readers of the time
// texts it writes. Tests fix "now" so that stored times never depend on the
// day they run.
class StoreClock
{
public:
    static QDateTime now();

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
};
