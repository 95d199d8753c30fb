#include "ReadJsonAndWriteJson.h"

#include "SyncTableData.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

// A value in its text form: strings as they are, numbers in decimal,
// booleans as "true"/"false", anything else empty.
QString textOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

int integerOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toInt();
    if (value.isString()) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    return 0;
}

} // namespace

ReadJsonAndWriteJson::ReadJsonAndWriteJson(QObject* parent)
    : QObject(parent)
{
}

ReadJsonAndWriteJson* ReadJsonAndWriteJson::getReadJsonAndWriteJson()
{
    static ReadJsonAndWriteJson* instance = new ReadJsonAndWriteJson(nullptr);
    return instance;
}

QString ReadJsonAndWriteJson::writeSyncTimes(const QList<SyncTableData*>& entries)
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

QString ReadJsonAndWriteJson::readSyncTimes(const QString& json, QList<SyncTableData*>& entries)
{
    qDeleteAll(entries);
    entries.clear();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return error.errorString();
    if (!document.isArray())
        return QString();
    qDebug() << "jsonDocument.isArray()";
    const QJsonArray array = document.array();
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        auto* entry = new SyncTableData;
        entry->tableName = textOf(object.value(QStringLiteral("tableName")));
        entry->id = integerOf(object.value(QStringLiteral("id")));
        entry->sysTime = textOf(object.value(QStringLiteral("sysTime")));
        entries << entry;
    }
    return QString();
}

QString ReadJsonAndWriteJson::readSubmitReply(const QString& reply, QString& sysTime)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("服务器回复无法识别:%1").arg(error.errorString());
    if (!document.isObject())
        return QStringLiteral("服务器回复无法识别");
    const QJsonObject object = document.object();
    if (textOf(object.value(QStringLiteral("status"))) == QLatin1String("Y")) {
        const QString time = textOf(object.value(QStringLiteral("sysTime")));
        if (!time.isEmpty())
            sysTime = time;
        return QString();
    }
    const QString msg = textOf(object.value(QStringLiteral("msg")));
    return msg.isEmpty() ? QStringLiteral("服务器拒绝了同步数据") : msg;
}

SyncTableData* ReadJsonAndWriteJson::defaultEntry()
{
    auto* entry = new SyncTableData;
    entry->tableName = QStringLiteral("tQueLog");
    return entry;
}
