#pragma once

#include <QString>

struct SyncRow;

// One synchronised journal row as the server keeps it: its key is the
// account, the subject, the machine that sent it and its serial there.
struct StoredRecord
{
    // A row of an upload from `machine`, its time kept as UTC text (empty
    // when it had none).
    static StoredRecord fromSyncRow(const SyncRow& row, const QString& machine);
    // The row a download carries, its time read back as UTC.
    SyncRow toSyncRow() const;

    QString machine;
    qint64 serial = 0;
    QString queId;
    QString type;
    QString userStatus;
    QString userAnswer;
    QString userTimer;
    QString userNote;
    QString userFav;
    // Read back only: when the store took this version of it.
    QString storedAt;
};
