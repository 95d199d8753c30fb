#pragma once

#include <QList>
#include <QObject>
#include <QString>

class SyncTableData;

// The stored synchronisation times (sysConfig "sysDataSynchronization"): a
// JSON array of {"id", "sysTime", "tableName"}, one object per journal
// table; and the record server's reply to an upload, a JSON object with
// "status", "msg" and "sysTime".
class ReadJsonAndWriteJson : public QObject
{
    Q_OBJECT

public:
    static ReadJsonAndWriteJson* getReadJsonAndWriteJson();

    QString writeSyncTimes(const QList<SyncTableData*>& entries);

    // Empties `entries` (deleting them) and fills it from `json`. Returns
    // the parser's error description, or empty; an object, an empty array
    // or an empty text leave the list empty.
    QString readSyncTimes(const QString& json, QList<SyncTableData*>& entries);

    // Empty exactly when the server accepted the upload (a JSON object whose
    // "status" is "Y"); then `sysTime` is set to its "sysTime" when the reply
    // carries one, and left as it was otherwise. Any other reply gives the
    // reason as a text that is never empty.
    QString readSubmitReply(const QString& reply, QString& sysTime);

    // The entry used when no stored times can be read: "tQueLog", id 0.
    static SyncTableData* defaultEntry();

private:
    explicit ReadJsonAndWriteJson(QObject* parent = nullptr);
};
