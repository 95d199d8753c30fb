#pragma once

#include "StoredRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What the services keep. Every call may come from any worker thread.
// Unavailable means the store could not be reached (the request may be
// sent again later); nothing of a failed call is kept.
class Storage
{
public:
    enum Outcome { Done, NotFound, Exists, Unavailable };

    virtual ~Storage() = default;

    // Opens the store and brings its schema up to date.
    virtual bool open(QString* error) = 0;
    virtual Outcome probe(QString* detail) = 0;

    virtual Outcome addAccount(const QString& phone, const QByteArray& passwordHash) = 0;
    virtual Outcome setPassword(const QString& phone, const QByteArray& passwordHash) = 0;
    virtual Outcome removeAccount(const QString& phone) = 0;
    virtual Outcome accountPhones(QStringList& phones) = 0;
    virtual Outcome findAccount(const QString& phone, qint64& id, QByteArray& passwordHash) = 0;

    virtual Outcome addToken(qint64 account, const QByteArray& tokenHash, const QDateTime& expiresUtc) = 0;
    virtual Outcome tokenAccount(const QByteArray& tokenHash, const QDateTime& nowUtc, qint64& account,
                                 QString& phone) = 0;

    // In one transaction: each record is kept once under its key; a record
    // sent again unchanged keeps its first time.
    virtual Outcome storeRecords(qint64 account, const QString& subject, const QList<StoredRecord>& records,
                                 const QString& storedAt) = 0;
    // Records stored after `since` (empty: all), oldest first, but those
    // of `skipMachine` (empty: none).
    virtual Outcome records(qint64 account, const QString& subject, const QString& since, const QString& skipMachine,
                            QList<StoredRecord>& out) = 0;
    // The time up to which a machine's last download read: every record
    // stored at or before it had reached the store.
    virtual Outcome setReadMark(qint64 account, const QString& subject, const QString& machine,
                                const QString& mark) = 0;
    virtual Outcome readMark(qint64 account, const QString& subject, const QString& machine, QString& mark) = 0;

    virtual Outcome addFeedback(const QString& kind, const QString& content, const QString& detail,
                                const QString& receivedAt) = 0;
};
