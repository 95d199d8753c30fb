/*
 * Holds both ends of the upload's answer: two writers that build compact JSON, and a reader that
 * turns a reply into an empty text or a reason. They share the key constants, so a renamed key
 * changes on both sides at once.
 */
#include "UploadReply.h"

#include "JsonText.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kStatus = QStringLiteral("status");
const QString kMsg = QStringLiteral("msg");
const QString kSysTime = QStringLiteral("sysTime");

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

namespace UploadReply {

QByteArray accepted(const QString& sysTime)
{
    return compact({{kStatus, QStringLiteral("Y")}, {kMsg, QString()}, {kSysTime, sysTime}});
}

QByteArray refused(const QString& msg)
{
    return compact({{kStatus, QStringLiteral("N")}, {kMsg, msg}});
}

QString read(const QByteArray& reply, QString& sysTime)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("服务器回复无法识别:%1").arg(error.errorString());
    // Valid JSON can still be an array, such as [], which has no status to read.
    if (!document.isObject())
        return QStringLiteral("服务器回复无法识别");
    const QJsonObject object = document.object();
    if (JsonText::textOf(object.value(kStatus)) == QLatin1String("Y")) {
        const QString time = JsonText::textOf(object.value(kSysTime));
        if (!time.isEmpty())
            sysTime = time;
        return QString();
    }
    const QString msg = JsonText::textOf(object.value(kMsg));
    // An empty text would mean acceptance to the caller, so a refusal without a reason gets a
    // general one.
    return msg.isEmpty() ? QStringLiteral("服务器拒绝了同步数据") : msg;
}

} // namespace UploadReply
