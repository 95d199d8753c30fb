/*
 * Builds request URLs from the base addresses set in the configuration, and renders a URL for
 * logging with private values masked. The base is read from the configuration and checked again on
 * each call, so a changed setting takes effect without a restart, and an empty result is what
 * marks a host as offline. Queries go through the same field encoder that callers can use
 * directly.
 */
#include "ServiceHosts.h"

#include "ConfigFile.h"
#include "RequestFields.h"
#include "ServerBaseUrl.h"
#include "SyncRequest.h"

#include <QUrlQuery>

namespace {

// Query keys whose values identify the user or the machine, or prove the
// caller to the service.
bool isPrivateKey(const QString& key)
{
    static const QStringList keys = {QLatin1String(RequestFields::kKey),    QLatin1String(SyncRequest::kMobile),
                                     QLatin1String(SyncRequest::kIdCard),   QLatin1String(SyncRequest::kMachine),
                                     QLatin1String(RequestFields::kUserTel), QLatin1String(RequestFields::kUserId)};
    return keys.contains(key, Qt::CaseInsensitive);
}

} // namespace

QString ServiceHosts::configKey(Host host)
{
    switch (host) {
    case Api:
        return QStringLiteral("Server/ApiUrl");
    case Record:
        return QStringLiteral("Server/RecordUrl");
    case Package:
        return QStringLiteral("Server/PackageUrl");
    }
    return QString();
}

QString ServiceHosts::base(Host host)
{
    return ServerBaseUrl::checked(ConfigFile::value(configKey(host)));
}

bool ServiceHosts::isOffline(Host host)
{
    return base(host).isEmpty();
}

QByteArray ServiceHosts::encodeFields(const Query& fields)
{
    QByteArray out;
    for (const auto& field : fields) {
        if (!out.isEmpty())
            out += '&';
        // Escaping key and value separately keeps their own "&" and "=" apart from the separators:
        // the value "a&b=c" becomes "a%26b%3Dc" and stays one field.
        out += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    }
    return out;
}

QUrl ServiceHosts::url(Host host, const QString& path, const Query& query)
{
    const QString root = base(host);
    if (root.isEmpty())
        return QUrl();
    QUrl url(root + path, QUrl::StrictMode);
    // The encoder leaves only ASCII, so fromLatin1 loses nothing.
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(encodeFields(query)), QUrl::StrictMode);
    return url;
}

QString ServiceHosts::forLog(const QUrl& url)
{
    if (!url.hasQuery())
        return url.toString(QUrl::FullyEncoded);
    QUrl copy(url);
    QStringList parts;
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString& part : query.split(QLatin1Char('&'))) {
        const int eq = part.indexOf(QLatin1Char('='));
        // The key is decoded before the comparison, so one written with percent escapes is masked
        // too. A part without "=" is taken as a bare key.
        const QString key = QUrl::fromPercentEncoding(part.left(eq < 0 ? part.size() : eq).toLatin1());
        // An empty value stays as "key=", which lets the log show that nothing was sent.
        if (eq >= 0 && isPrivateKey(key) && eq + 1 < part.size())
            parts << part.left(eq + 1) + QStringLiteral("***");
        else
            parts << part;
    }
    copy.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
    return copy.toString(QUrl::FullyEncoded);
}
