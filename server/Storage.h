#pragma once

#include "PublishedSubject.h"
#include "StoredFeedback.h"
#include "StoredInstall.h"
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

    // An upload of an account's subject starts: `storedAt` is the time its
    // records are stored at, and until endUpload(ticket) the horizon of
    // that subject stays before it. Ending a failed upload is the caller's
    // duty too.
    virtual Outcome beginUpload(qint64 account, const QString& subject, QString& storedAt, qint64& ticket) = 0;
    virtual void endUpload(qint64 ticket) = 0;
    // How far a download of the subject that calls records() after this
    // has read: every record stored at or before the horizon is visible to
    // that read, and every one it cannot see is stored after it.
    virtual Outcome readHorizon(qint64 account, const QString& subject, QString& horizon) = 0;

    // In one transaction: each record is kept once under its key; a record
    // sent again unchanged keeps its first time, one whose note or
    // favourite flag changed takes them. A record whose key holds another
    // journal's row (another question, type, status, answer or time) never
    // replaces it: it is kept beside, under the machine value marked with
    // its content ("<machine>~<12 hex digits>").
    virtual Outcome storeRecords(qint64 account, const QString& subject, const QList<StoredRecord>& records,
                                 const QString& storedAt) = 0;
    // Records stored after `since` (empty: all), oldest first, but those
    // of `skipMachine` (empty: none).
    virtual Outcome records(qint64 account, const QString& subject, const QString& since, const QString& skipMachine,
                            QList<StoredRecord>& out) = 0;
    // One page of the same, read up to `upTo` (empty: no end): at most
    // `limit` records that come after `after` in that order (its storedAt
    // empty: from the first). Each carries its storedAt.
    virtual Outcome recordPage(qint64 account, const QString& subject, const QString& since, const QString& upTo,
                               const QString& skipMachine, const StoredRecord& after, int limit,
                               QList<StoredRecord>& out) = 0;
    // The time of the subject's newest stored record; empty when it has none.
    virtual Outcome lastStored(qint64 account, const QString& subject, QString& storedAt) = 0;
    // The time up to which a machine's last download read: every record
    // stored at or before it had reached the store.
    virtual Outcome setReadMark(qint64 account, const QString& subject, const QString& machine,
                                const QString& mark) = 0;
    virtual Outcome readMark(qint64 account, const QString& subject, const QString& machine, QString& mark) = 0;

    virtual Outcome addFeedback(const QString& kind, const QString& content, const QString& detail,
                                const QString& receivedAt) = 0;

    // Update releases, `kind` "program" or "database". Exists when that
    // version of that kind was released before.
    virtual Outcome addRelease(const QString& kind, const QString& version, qint64 versionMilli,
                               const QString& sha256, const QString& releasedAt) = 0;
    // The highest version released of `kind`; NotFound when none is.
    virtual Outcome latestRelease(const QString& kind, QString& version) = 0;
    // Feedback of `kind` received at or after `since` (empty: all), newest
    // first.
    virtual Outcome feedbackEntries(const QString& kind, const QString& since, QList<StoredFeedback>& out) = 0;
    // The published subjects. Exists: the code is taken; NotFound: no such
    // code. updateSubject() replaces goods, ISN and updatedAt by code.
    virtual Outcome addSubject(const PublishedSubject& subject) = 0;
    virtual Outcome updateSubject(const PublishedSubject& subject) = 0;
    virtual Outcome removeSubject(const QString& code) = 0;
    // In the order they were added.
    virtual Outcome subjects(QList<PublishedSubject>& out) = 0;

    // One row per machine, goods and ISN: a new one is added with `seenAt`
    // as its first and last time; one seen before takes the report's
    // values and `seenAt` as its last time.
    virtual Outcome recordInstall(const StoredInstall& install, const QString& seenAt) = 0;
    // Installations last seen at or after `since` (empty: all), most
    // recently seen first.
    virtual Outcome installs(const QString& since, QList<StoredInstall>& out) = 0;
};
