/*
 * Builds a request key by hashing the AppKey with the source word behind it, and tests which
 * AppKeys may be used.
 */
#include "RequestKey.h"

#include "RequestFields.h"

#include <QCryptographicHash>

namespace RequestKey {

QString md5Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}

bool isUsable(const QString& appKey)
{
    for (const QChar c : appKey) {
        // The lower bound leaves out the blank (0x20) along with the control characters.
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QString of(const QString& appKey)
{
    return md5Hex(appKey + QLatin1String(RequestFields::kSourceClient));
}

} // namespace RequestKey
