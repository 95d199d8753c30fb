/*
 * Joins the three texts in a fixed order, which signer and checker must share.
 */
#include "InstallStatsSignature.h"

#include "RequestKey.h"

namespace InstallStatsSignature {

QString of(const QString& signingText, const QString& editionCode, const QString& editionId)
{
    return RequestKey::md5Hex(signingText + editionCode + editionId);
}

} // namespace InstallStatsSignature
