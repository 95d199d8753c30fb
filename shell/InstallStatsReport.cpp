#include "InstallStatsReport.h"

#include "InstallStatsSignature.h"

#include <QCryptographicHash>
#include <QStringList>

QString InstallStatsReport::path()
{
    return QStringLiteral("/client/clientInstallStats.php");
}

QString InstallStatsReport::md5Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}

QString InstallStatsReport::signingKey(const QString& signingText, const QString& editionCode,
                                       const QString& editionId)
{
    return InstallStatsSignature::of(signingText, editionCode, editionId);
}

QString InstallStatsReport::requestUrl(const QString& baseUrl, const QString& signingText,
                                       const Values& values)
{
    const auto enc = [](const QString& value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    const QStringList query{
        QStringLiteral("key=") + enc(signingKey(signingText, values.editionCode, values.editionId)),
        QStringLiteral("source=") + enc(QStringLiteral("client")),
        QStringLiteral("ID=") + enc(values.machineId),
        QStringLiteral("type=") + enc(QString::number(values.installType)),
        QStringLiteral("sysTypeGoods=") + enc(values.editionCode),
        QStringLiteral("sysTypeISN=") + enc(values.editionId),
        QStringLiteral("dlsId=") + enc(QString::number(values.logoType)),
    };
    QString base = baseUrl.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path() + QLatin1Char('?') + query.join(QLatin1Char('&'));
}

QString InstallStatsReport::replyText(const QByteArray& body)
{
    const int nul = body.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? body : body.left(nul));
}

bool InstallStatsReport::isAccepted(QNetworkReply::NetworkError error, const QString& replyText)
{
    return error == QNetworkReply::NoError && !replyText.isEmpty()
        && replyText.contains(QLatin1Char('0'));
}
