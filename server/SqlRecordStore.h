#pragma once

#include "RecordStore.h"

#include <QHash>

#include <vector>

class SqlRunner;

// The records in the records table; the upload clock and the read marks
// are the dialect's, as SQLite and PostgreSQL keep them differently.
class SqlRecordStore : public RecordStore
{
public:
    explicit SqlRecordStore(SqlRunner& sql);

    Outcome beginUpload(qint64 account, const QString& subject, QString& storedAt, qint64& ticket,
                        qint64* rows = nullptr, MarkRead* mark = nullptr) override;
    void endUpload(qint64 ticket) override;
    Outcome readHorizon(qint64 account, const QString& subject, QString& horizon) override;
    Outcome readBounds(qint64 account, const QString& subject, QString& horizon, QString& newest) override;
    Outcome storeRecords(qint64 account, const QString& subject, const QList<StoredRecord>& records,
                         const QString& storedAt) override;
    Outcome storeUpload(qint64 account, const QString& subject, const QString& storedAt, const Batches& batches,
                        RowLimit& limit, qint64* ticket = nullptr) override;
    Outcome rowsByPhone(QList<QPair<QString, qint64>>& out) override;

    // The rows kept under one key (machine, serial): the first, and the
    // newest of those kept beside it.
    static const int kRowsPerKey = 10;
    Outcome records(qint64 account, const QString& subject, const QString& since, const QString& skipMachine,
                    QList<StoredRecord>& out) override;
    Outcome recordPage(qint64 account, const QString& subject, const QString& since, const QString& upTo,
                       const QString& skipMachine, const StoredRecord& after, int limit,
                       QList<StoredRecord>& out) override;
    Outcome lastStored(qint64 account, const QString& subject, QString& storedAt) override;
    Outcome setReadMark(qint64 account, const QString& subject, const QString& machine, const QString& mark) override;
    Outcome readMark(qint64 account, const QString& subject, const QString& machine, QString& mark) override;

private:
    // An upload's rows on their way into the store.
    struct Upload
    {
        qint64 account = 0;
        const QString* subject = nullptr;
        const QString* storedAt = nullptr;
        // The upload the next upsert ends, where it can; 0 once ended.
        qint64* ending = nullptr;
        QList<const StoredRecord*> rows;
        // Rows kept beside another journal's under a key of their own;
        // reserved, so that `rows` may point into it.
        std::vector<StoredRecord> beside;
        // By row: "~" and the machine value of the key a row kept beside
        // was sent under; empty for the others.
        QList<QString> keyOf;
        // Rows whose key holds a row already: the others are added.
        int held = 0;
        // Written by a statement that commits on its own.
        bool alone = false;
    };
    // The upload's batches, within its transaction: none when the
    // account's limit would be passed.
    Outcome writeUpload(qint64 account, const QString& subject, const QString& storedAt, const Batches& batches,
                        RowLimit& limit, qint64& ending);
    // An upload of one batch whose rows meet no other journal's, written
    // in one statement without a transaction where the dialect allows;
    // `alone` false: it is not one, and nothing was written.
    Outcome storeAlone(qint64 account, const QString& subject, const QString& storedAt, const Batches& batches,
                       RowLimit& limit, qint64& ending, bool& alone);
    // Sets limit.full when the upload would pass the account's limit.
    Outcome checkLimit(qint64 account, RowLimit& limit);
    // A batch's rows, each key once, pointing into `records`.
    static void collect(Upload& upload, qint64 account, const QString& subject, const QString& storedAt,
                        const QList<StoredRecord>& records, qint64& ending);
    // One batch's rows (keepBeside() first), within the transaction the
    // upload is written in, or as one statement.
    Outcome writeRows(Upload& upload);
    // Rows whose key holds another journal's row (other content) are moved
    // to a key of their own.
    Outcome keepBeside(Upload& upload);
    // Beside one key, only the newest rows stay.
    Outcome pruneBeside(const Upload& upload);

    SqlRunner& m_sql;
    // By rows per statement; or one for any number, where the dialect
    // binds columns as arrays, within a transaction and alone.
    QHash<int, QString> m_upserts;
    QString m_arrayUpsert;
    QString m_arrayUpsertAlone;
};
