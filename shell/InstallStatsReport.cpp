/*
 * Puts together the address of the install report and judges the reply, without sending anything
 * itself. requestUrl() signs the edition values and joins them with the rest into a query; the
 * reply's body goes through replyText() before isAccepted() sees it.
 */
#include "InstallStatsReport.h"

#include "InstallStatsSignature.h"
#include "RequestFields.h"
#include "RequestPaths.h"

#include <QStringList>

QString InstallStatsReport::path()
{
    return QLatin1String(RequestPaths::kInstallStats);
}

QString InstallStatsReport::signingKey(const QString& signingText, const QString& editionCode,
                                       const QString& editionId)
{
    return InstallStatsSignature::of(signingText, editionCode, editionId);
}

QString InstallStatsReport::requestUrl(const QString& baseUrl, const QString& signingText,
                                       const Values& values)
{
    using namespace RequestFields;
    const auto field = [](const char* name, const QString& value) {
        // Encoding each value alone keeps its separators from splitting the query: "a&b" becomes
        // "a%26b".
        return QLatin1String(name) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    // The key is computed from the raw edition values, before they are encoded.
    const QStringList query{
        field(kKey, signingKey(signingText, values.editionCode, values.editionId)),
        field(kSource, QLatin1String(kSourceClient)),
        field(kMachineId, values.machineId),
        field(kInstallType, QString::number(values.installType)),
        field(kEditionCode, values.editionCode),
        field(kEditionId, values.editionId),
        field(kLogoType, QString::number(values.logoType)),
    };
    QString base = baseUrl.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path() + QLatin1Char('?') + query.join(QLatin1Char('&'));
}

QString InstallStatsReport::replyText(const QByteArray& body)
{
    // A body of "0", NUL, "xyz" yields "0".
    const int nul = body.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? body : body.left(nul));
}

bool InstallStatsReport::isAccepted(QNetworkReply::NetworkError error, const QString& replyText)
{
    // The "0" may stand anywhere in the text; it need not be the whole reply.
    return error == QNetworkReply::NoError && !replyText.isEmpty()
        && replyText.contains(QLatin1Char('0'));
}
