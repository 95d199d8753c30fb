/*
 * Hashes a key and compares the lowercase hex text with the built-in fingerprint; an empty key
 * never matches.
 */
#include "ShippedBankKey.h"

#include <QCryptographicHash>

bool ShippedBankKey::isShipped(const QByteArray& key)
{
    static const QByteArray shipped = QByteArrayLiteral(KESTROVA_SHIPPED_DBKEY_SHA256);
    return !key.isEmpty() && !shipped.isEmpty()
        && QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex() == shipped;
}
