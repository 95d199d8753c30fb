/*
 * Detects a reply that ended early by comparing the bytes received with the announced length.
 */
#include "ReplyLength.h"

#include <QNetworkReply>

bool ReplyLength::complete(const QNetworkReply* reply, qint64 received)
{
    if (!reply || !reply->hasRawHeader("Content-Length"))
        return true;
    // With a compressed body the announced length counts encoded bytes, which need not match the
    // bytes received.
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return true;
    bool ok = false;
    const qint64 announced = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    // With 1000 announced, 600 received is incomplete; a length that is not a number proves
    // nothing and passes.
    return !ok || received >= announced;
}

QNetworkReply::NetworkError ReplyLength::error(const QNetworkReply* reply, qint64 received)
{
    if (reply->error() != QNetworkReply::NoError)
        return reply->error();
    return complete(reply, received) ? QNetworkReply::NoError : QNetworkReply::RemoteHostClosedError;
}
