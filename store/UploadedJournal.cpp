#include "UploadedJournal.h"

#include "BankSchema.h"
#include "SqliteClass.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

qlonglong UploadedJournal::serial(SqliteClass& store, QString* error)
{
    QString value, memo;
    if (store.selectSysConfig(BankSchema::kSysDataSynchronization, value, memo, error) < 0)
        return -1;
    const QJsonArray entries = QJsonDocument::fromJson(value.toUtf8()).array();
    for (const QJsonValue& entry : entries) {
        const QJsonObject object = entry.toObject();
        if (object.value(QStringLiteral("tableName")).toString() != BankSchema::tQueLog)
            continue;
        const QJsonValue id = object.value(QStringLiteral("id"));
        return id.isString() ? id.toString().toLongLong() : qlonglong(id.toDouble());
    }
    return 0;
}
