#include "UploadClock.h"

#include <QDateTime>
#include <QLocale>
#include <QMutexLocker>

namespace {

const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss.zzz";

// Stored, compared as text and read by the program: the same digits
// whatever the system's language.
QString text(const QDateTime& time)
{
    return QLocale::c().toString(time, QLatin1String(kTimeFormat));
}

// A stored time moved by `ms`, read as the UTC it is (as local time, a
// change to summer time would move it by an hour).
QString shifted(const QString& time, int ms)
{
    const QDateTime t(QDate::fromString(time.left(10), Qt::ISODate),
                      QTime::fromString(time.mid(11), QLatin1String("hh:mm:ss.zzz")), Qt::UTC);
    return text(t.addMSecs(ms));
}

} // namespace

QString UploadClock::nextTimeLocked()
{
    QString now = text(QDateTime::currentDateTimeUtc());
    if (now <= m_lastTime)
        now = shifted(m_lastTime, 1);
    m_lastTime = now;
    return now;
}

QString UploadClock::begin(qint64& ticket)
{
    QMutexLocker lock(&m_mutex);
    const QString time = nextTimeLocked();
    ticket = ++m_lastTicket;
    m_inFlight.insert(ticket, time);
    return time;
}

void UploadClock::end(qint64 ticket)
{
    QMutexLocker lock(&m_mutex);
    m_inFlight.remove(ticket);
}

QString UploadClock::horizon()
{
    QMutexLocker lock(&m_mutex);
    // Taken like an upload's time, so that every later upload stores after it.
    const QString now = nextTimeLocked();
    if (m_inFlight.isEmpty())
        return now;
    // An upload still writing stores at its own, earlier time: the horizon
    // stays before it, or its rows would never be read.
    return shifted(m_inFlight.first(), -1);
}
