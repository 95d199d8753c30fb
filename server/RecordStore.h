#pragma once

#include "StoreOutcome.h"
#include "StoredRecord.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// The synchronised records of each account's subjects, the time each was
// stored at, and how far each machine's last download read.
class RecordStore : public StoreOutcome
{
public:
    virtual ~RecordStore() = default;

    // An upload of an account's subject starts: `storedAt` is the time its
    // records are stored at, and until endUpload(ticket) the horizon of
    // that subject stays before it. Ending a failed upload is the caller's
    // duty too. `rows`, given, is the account's rows as the upload begins
    // where the store reads them with its time, or -1 where they are read
    // as the upload is written (RowLimit::atStart). `mark`, given, gets
    // its machine's read mark where the store reads it with the time.
    struct MarkRead
    {
        QString machine;
        QString mark;
        bool read = false;   // false: not read with the time (readMark())
    };
    virtual Outcome beginUpload(qint64 account, const QString& subject, QString& storedAt, qint64& ticket,
                                qint64* rows = nullptr, MarkRead* mark = nullptr) = 0;
    virtual void endUpload(qint64 ticket) = 0;
    // How far a download of the subject that calls records() after this
    // has read: every record stored at or before the horizon is visible to
    // that read, and every one it cannot see is stored after it.
    virtual Outcome readHorizon(qint64 account, const QString& subject, QString& horizon) = 0;
    // The horizon, and the time of the subject's newest stored record
    // (empty when it has none), read with it or after it: a read up to
    // `newest` misses only records stored after the horizon.
    virtual Outcome readBounds(qint64 account, const QString& subject, QString& horizon, QString& newest) = 0;

    // In one transaction: each record is kept once under its key; a record
    // sent again unchanged keeps its first time, one whose note or
    // favourite flag changed takes them. A record whose key holds another
    // journal's row (another question, type, status, answer or time) never
    // replaces it: it is kept beside, under the machine value marked with
    // its content ("<machine>~<12 hex digits>").
    virtual Outcome storeRecords(qint64 account, const QString& subject, const QList<StoredRecord>& records,
                                 const QString& storedAt) = 0;

    // Writes one batch of an upload's records.
    using Write = std::function<Outcome(const QList<StoredRecord>& batch)>;
    // Hands an upload's records to `write` a batch at a time, from the
    // start each time it is called; stops at the first answer other than
    // Done and gives it.
    using Batches = std::function<Outcome(const Write& write)>;
    // The most rows an account keeps, and what an upload came to against it.
    struct RowLimit
    {
        qint64 limit = 0;      // 0: none
        qint64 incoming = 0;   // rows the upload carries
        // Set when the stored rows and the incoming ones would pass the
        // limit: then nothing of the upload is written.
        bool full = false;
        qint64 stored = 0;     // the account's rows when `full`
        // The account's rows as beginUpload read them; -1: read within the
        // upload's transaction.
        qint64 atStart = -1;
    };
    // What storeRecords does, for records read as they are written: in
    // one transaction, every batch or none. `ticket`, given, is the
    // upload's from beginUpload: where the store ends an upload in the
    // transaction of its records, it does, and sets it to 0 once that has
    // committed (endUpload(0) does nothing).
    virtual Outcome storeUpload(qint64 account, const QString& subject, const QString& storedAt, const Batches& batches,
                                RowLimit& limit, qint64* ticket = nullptr) = 0;
    // The rows each account keeps, by phone, for every account.
    virtual Outcome rowsByPhone(QList<QPair<QString, qint64>>& out) = 0;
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
};
