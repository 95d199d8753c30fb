#pragma once

#include <QMap>
#include <QMutex>
#include <QString>

// The upload times of a server that alone writes its store: this
// process's UTC, never the same text twice, and the uploads still writing.
class UploadClock
{
public:
    // An upload's time; it counts as in flight until end(ticket).
    QString begin(qint64& ticket);
    void end(qint64 ticket);
    // A time at or before which every upload of this process has ended:
    // a read that starts after it sees all records stored up to it.
    QString horizon();

private:
    QString nextTimeLocked();

    QMutex m_mutex;
    QString m_lastTime;
    qint64 m_lastTicket = 0;
    // By ticket, which orders them as their times do.
    QMap<qint64, QString> m_inFlight;
};
