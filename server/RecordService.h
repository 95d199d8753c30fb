#pragma once

#include "Storage.h"

#include <QMutex>
#include <QString>

// The synchronised records of an account: the documents in, the documents
// out, and the server time that marks what a client has seen. Knows no HTTP.
class RecordService
{
public:
    enum Result { Ok, Invalid, Unavailable };

    explicit RecordService(Storage& storage);

    // The document of the records stored after `since` ("0" or empty: all).
    Result download(qint64 account, const QString& subject, const QString& since, QString& document);
    // Keeps every row of the document or none; `serverTime` is the time the
    // client sends back with its next download.
    Result upload(qint64 account, const QString& subject, const QString& machine, const QString& document,
                  QString& serverTime, QString& message);

private:
    // The server's UTC, never the same text twice from this process.
    QString nextServerTime();

    Storage& m_storage;
    QMutex m_timeMutex;
    QString m_lastTime;
};
