#include "LoginReply.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kStatus = QStringLiteral("status");
const QString kToken = QStringLiteral("token");
const QString kMsg = QStringLiteral("msg");

} // namespace

QByteArray LoginReply::write(int status, const QString& token, const QString& msg)
{
    return QJsonDocument(QJsonObject{{kStatus, status}, {kToken, token}, {kMsg, msg}}).toJson(QJsonDocument::Compact);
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
    reply.status = status.toInt(-1);
    reply.token = object.value(kToken).toString();
    reply.msg = object.value(kMsg).toString();
    return true;
}
