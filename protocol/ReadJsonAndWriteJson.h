#pragma once

#include <QList>
#include <QString>

class SyncTableData;

// The stored synchronisation times (sysConfig "sysDataSynchronization"): a
// JSON array of {"id", "sysTime", "tableName"}, one object per journal
// table. (The upload's reply is UploadReply's.)
namespace ReadJsonAndWriteJson {

QString writeSyncTimes(const QList<SyncTableData*>& entries);

// Empties `entries` (deleting them) and fills it from `json`. Returns the
// parser's error description, or empty; an object, an empty array or an
// empty text leave the list empty.
QString readSyncTimes(const QString& json, QList<SyncTableData*>& entries);

// The entry used when no stored times can be read: "tQueLog", id 0.
SyncTableData* defaultEntry();

} // namespace ReadJsonAndWriteJson
