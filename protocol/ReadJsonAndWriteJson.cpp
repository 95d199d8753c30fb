/*
 * Writes the synchronisation times of the tables as a JSON array and reads them back into newly
 * allocated entries. Both directions use the same three keys, but reading goes through JsonText,
 * so an id may arrive as text and a time as a number. readSyncTimes deletes the entries it is
 * given before it parses, so no pointer to them may be used after the call.
 */
#include "ReadJsonAndWriteJson.h"

#include "JsonText.h"
#include "SyncTableData.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace ReadJsonAndWriteJson {

QString writeSyncTimes(const QList<SyncTableData*>& entries)
{
    QJsonArray array;
    for (const SyncTableData* entry : entries) {
        QJsonObject object;
        object.insert(QStringLiteral("tableName"), entry->tableName);
        object.insert(QStringLiteral("id"), entry->id);
        object.insert(QStringLiteral("sysTime"), entry->sysTime);
        array.append(object);
    }
    const QString json = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
    qDebug().noquote() << json;
    return json;
}

QString readSyncTimes(const QString& json, QList<SyncTableData*>& entries)
{
    qDeleteAll(entries);
    entries.clear();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return error.errorString();
    // Valid JSON of another shape is not reported as an error, so an empty result does not prove
    // that entries were read.
    if (!document.isArray())
        return QString();
    const QJsonArray array = document.array();
    for (const QJsonValue& value : array) {
        // An element that is no object still yields an entry, with empty texts and id 0.
        const QJsonObject object = value.toObject();
        auto* entry = new SyncTableData;
        entry->tableName = JsonText::textOf(object.value(QStringLiteral("tableName")));
        entry->id = JsonText::integerOf(object.value(QStringLiteral("id")));
        entry->sysTime = JsonText::textOf(object.value(QStringLiteral("sysTime")));
        entries << entry;
    }
    return QString();
}

SyncTableData* defaultEntry()
{
    auto* entry = new SyncTableData;
    entry->tableName = QStringLiteral("tQueLog");
    return entry;
}

} // namespace ReadJsonAndWriteJson
