#pragma once

#include <QNetworkReply>
#include <QString>

// What the user reads when a request fails: one Chinese sentence per kind
// of failure. Qt's error number and the HTTP status go to the log only
// (logText).
class NetworkFailureText
{
public:
    // `httpStatus` 0 when there was none; a status other than 200 counts
    // even when Qt reported no error.
    static QString sentence(QNetworkReply::NetworkError error, int httpStatus = 0);
    // "network error 203, HTTP 404" for the log.
    static QString logText(QNetworkReply::NetworkError error, int httpStatus = 0);
};
