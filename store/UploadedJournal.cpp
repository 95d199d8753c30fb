/*
 * Looks up the kept synchronisation value and returns the id of the first entry with the journal's
 * table name; the parsed entries belong to this function, which deletes them before returning.
 */
#include "UploadedJournal.h"

#include "BankSchema.h"
#include "ReadJsonAndWriteJson.h"
#include "SqliteClass.h"
#include "SyncTableData.h"

qlonglong UploadedJournal::serial(SqliteClass& store, QString* error)
{
    QString value, memo;
    if (store.selectSysConfig(BankSchema::kSysDataSynchronization, value, memo, error) < 0)
        return -1;
    QList<SyncTableData*> entries;
    ReadJsonAndWriteJson::readSyncTimes(value, entries);
    qlonglong serial = 0;
    for (const SyncTableData* entry : entries) {
        if (entry->tableName == BankSchema::tQueLog) {
            serial = entry->id;
            break;
        }
    }
    qDeleteAll(entries);
    return serial;
}
