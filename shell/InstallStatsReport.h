#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

// The install-statistics request that the splash sends once per start, and
// how its reply is judged. Kept apart from the window so that it can be
// checked without one.
class InstallStatsReport
{
public:
    struct Values
    {
        QString machineId;
        int installType = 0;   // Logo/IsUseType: 1 once the service has accepted a report
        QString editionCode;   // sysConfig sysTypeGoods
        QString editionId;     // sysConfig sysTypeISN
        int logoType = 0;      // Logo/Type
    };

    static QString path();

    // The signing text, the edition code and the edition identifier joined
    // in that order, hashed.
    static QString signingKey(const QString& signingText, const QString& editionCode,
                              const QString& editionId);

    // `baseUrl` is [Server] ApiUrl (empty: offline, the request then fails
    // at once). Every query value is percent-encoded on its own.
    static QString requestUrl(const QString& baseUrl, const QString& signingText, const Values& values);

    // The body up to its first NUL byte, as Latin-1.
    static QString replyText(const QByteArray& body);
    // Only a reply without network or HTTP error counts, and then only a
    // body that holds a "0".
    static bool isAccepted(QNetworkReply::NetworkError error, const QString& replyText);
};
