/*
 * Turns a login answer into compact JSON and back, using one set of key names for both directions.
 * The reader resets its target first and copies the fields only once the whole body has passed its
 * checks, so a rejected body leaves a default reply behind.
 */
#include "LoginReply.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kStatus = QStringLiteral("status");
const QString kToken = QStringLiteral("token");
const QString kMsg = QStringLiteral("msg");
const QString kDevice = QStringLiteral("device");

} // namespace

QByteArray LoginReply::write(int status, const QString& token, const QString& msg, const QString& device)
{
    QJsonObject object{{kStatus, status}, {kToken, token}, {kMsg, msg}};
    if (!device.isEmpty())
        object.insert(kDevice, device);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool LoginReply::read(const QByteArray& body, LoginReply& reply)
{
    reply = LoginReply();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    const QJsonObject object = document.object();
    const QJsonValue status = object.value(kStatus);
    if (error.error != QJsonParseError::NoError || !document.isObject() || !status.isDouble())
        return false;
    // A status that is no whole int, such as 1.5, becomes -1, the value of a fresh reply.
    reply.status = status.toInt(-1);
    reply.token = object.value(kToken).toString();
    reply.msg = object.value(kMsg).toString();
    reply.device = object.value(kDevice).toString();
    return true;
}
