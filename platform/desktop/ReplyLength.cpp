/*
 * Compares the bytes read with the Content-Length header, treating a length that cannot be
 * compared as no evidence of a cut.
 */
#include "ReplyLength.h"

#include <QNetworkReply>

qint64 ReplyLength::announced(const QNetworkReply* reply)
{
    if (!reply || !reply->hasRawHeader("Content-Length"))
        return -1;
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return -1;
    bool ok = false;
    const qint64 length = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    // A malformed or negative length counts as none, so complete() then accepts any body.
    return ok && length >= 0 ? length : -1;
}

bool ReplyLength::complete(const QNetworkReply* reply, qint64 received)
{
    const qint64 length = announced(reply);
    return length < 0 || received >= length;
}

QNetworkReply::NetworkError ReplyLength::error(const QNetworkReply* reply, qint64 received)
{
    // An error of the reply's own comes first. Unlike announced(), this needs a non-null reply.
    if (reply->error() != QNetworkReply::NoError)
        return reply->error();
    return complete(reply, received) ? QNetworkReply::NoError : QNetworkReply::RemoteHostClosedError;
}
