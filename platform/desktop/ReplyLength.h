#pragma once

#include <QNetworkReply>

// Whether a finished HTTP reply brought its whole body. A server that
// closes the connection early can leave Qt reporting success with part of
// the body; the announced Content-Length tells. Compressed bodies are
// decoded by Qt, so their length is not compared.
class ReplyLength
{
public:
    // The body length the reply announced, as the bytes read will count
    // it; -1 when there is none to compare (no length, a compressed body).
    static qint64 announced(const QNetworkReply* reply);
    // `received`: the body bytes read from the reply, all reads together.
    static bool complete(const QNetworkReply* reply, qint64 received);
    // The reply's own error; RemoteHostClosedError when it ended without
    // one but its body is not complete.
    static QNetworkReply::NetworkError error(const QNetworkReply* reply, qint64 received);
};
