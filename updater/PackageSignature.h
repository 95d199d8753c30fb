#pragma once

#include <QByteArray>
#include <QString>

// Checks a package against its detached Ed25519 signature. The public key
// is the base64 text of the 32 raw key bytes; the signature file is the
// base64 text of the 64 signature bytes, a trailing line end allowed.
class PackageSignature
{
public:
    // True only for a well-formed key and signature that match `data`;
    // otherwise `why` (when given) says what was wrong, in English.
    static bool verify(const QByteArray& data, const QByteArray& signatureText,
                       const QString& publicKeyText, QString* why = nullptr);
    static bool verifyFile(const QString& fileName, const QByteArray& signatureText,
                           const QString& publicKeyText, QString* why = nullptr);

    // Strict base64 decoding; empty on any stray character.
    static QByteArray decodeBase64(const QByteArray& text);
};
