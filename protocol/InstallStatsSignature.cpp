#include "InstallStatsSignature.h"

#include <QCryptographicHash>

namespace InstallStatsSignature {

QString of(const QString& signingText, const QString& editionCode, const QString& editionId)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((signingText + editionCode + editionId).toLatin1(), QCryptographicHash::Md5).toHex());
}

} // namespace InstallStatsSignature
