/*
 * Converts a journal row between its synchronised form and the one the server stores, field by
 * field. The account and subject are not part of either result, and `storedAt` is filled by
 * neither direction.
 */
#include "StoredRecord.h"

#include "ReadAndWriteAddDataXML.h"
#include "SyncRow.h"

StoredRecord StoredRecord::fromSyncRow(const SyncRow& row, const QString& machine)
{
    StoredRecord r;
    r.machine = machine;
    // Kept as a number, so "0042" would come back from toSyncRow as "42".
    r.serial = row.serial.toLongLong();
    r.queId = row.questionId;
    r.type = row.type;
    r.userStatus = row.status;
    r.userAnswer = row.answer;
    r.userNote = row.note;
    r.userFav = row.favourite;
    r.userTimer = row.time.isValid() ? ReadAndWriteAddDataXML::timerText(row.time) : QString(QLatin1String(""));
    return r;
}

SyncRow StoredRecord::toSyncRow() const
{
    SyncRow row;
    row.serial = QString::number(serial);
    row.questionId = queId;
    row.type = type;
    row.status = userStatus;
    row.answer = userAnswer;
    row.note = userNote;
    row.favourite = userFav;
    row.time = ReadAndWriteAddDataXML::timerFromText(userTimer, Qt::UTC);
    return row;
}
