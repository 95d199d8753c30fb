#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// The maker's three hosts, from Config.ini [Server]: ApiUrl (catalogue,
// repair information, feedback), RecordUrl (record synchronisation) and
// PackageUrl (packages). Each is a base URL with scheme and optional port,
// "http://127.0.0.1:8765"; only http and https are used. An empty or
// unusable value means offline: the URLs made for that host are empty, and
// a request for an empty URL fails at once with a network error.
class ServiceHosts
{
public:
    enum Host { Api, Record, Package };
    using Query = QList<QPair<QString, QString>>;

    // The configured base without a trailing "/", or empty when offline.
    static QString base(Host host);
    static bool isOffline(Host host);

    // base + path, each query value percent-encoded on its own. Empty when
    // the host is offline.
    static QUrl url(Host host, const QString& path, const Query& query = Query());

    // "k1=v1&k2=v2" with every key and value percent-encoded on its own
    // (a form body or a query).
    static QByteArray encodeFields(const Query& fields);

    // The URL as it may be written to a log: the values of the phone,
    // ID-card, machine-id and request-key values are replaced by "***".
    static QString forLog(const QUrl& url);

private:
    static QString configKey(Host host);
};
