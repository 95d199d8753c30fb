/*
 * Checks an Ed25519 signature over a short text that describes a package, using OpenSSL.
 * verifyPackage hashes the file, builds the text through statement and hands it to verify, which
 * decodes key and signature and checks their lengths before OpenSSL sees them. A failed check
 * returns through failWith.
 */
#include "PackageSignature.h"

#include "UpdateStatement.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace {

// The result is false in every case, so a check can set the reason and return in one statement.
bool failWith(QString* why, const char* text)
{
    if (why)
        *why = QString::fromLatin1(text);
    return false;
}

}

QByteArray PackageSignature::decodeBase64(const QByteArray& text)
{
    // Qt's default decoding skips characters outside the alphabet. With this option they are an
    // error, and the empty result then fails the length checks.
    const auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

bool PackageSignature::isUsableKey(const QString& publicKeyText)
{
    return decodeBase64(publicKeyText.trimmed().toLatin1()).size() == 32;
}

bool PackageSignature::verify(const QByteArray& data, const QByteArray& signatureText,
                              const QString& publicKeyText, QString* why)
{
    if (!isUsableKey(publicKeyText))
        return failWith(why, "no valid update public key configured");
    const QByteArray key = decodeBase64(publicKeyText.trimmed().toLatin1());

    QByteArray sigText = signatureText;
    // One line end at most is removed, LF before CR, so that both LF and CRLF endings pass.
    // Anything further reaches the strict decoding and fails there.
    if (sigText.endsWith('\n'))
        sigText.chop(1);
    if (sigText.endsWith('\r'))
        sigText.chop(1);
    const QByteArray signature = decodeBase64(sigText);
    if (signature.size() != 64)
        return failWith(why, "signature is not 64 bytes of base64");

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(key.constData()), key.size()),
        &EVP_PKEY_free);
    if (!pkey)
        return failWith(why, "public key rejected");
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so the digest stays null and the data is passed in one call
    // instead of in updates.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return failWith(why, "cannot set up the signature check");
    const int ok = EVP_DigestVerify(ctx.get(),
                                    reinterpret_cast<const unsigned char*>(signature.constData()), signature.size(),
                                    reinterpret_cast<const unsigned char*>(data.constData()), data.size());
    // OpenSSL reports a mismatch as 0 and may report other errors as negative numbers, so only 1
    // counts as a match.
    if (ok != 1)
        return failWith(why, "signature does not match the package");
    return true;
}

QByteArray PackageSignature::statement(Kind kind, const QString& version, const QByteArray& sha256)
{
    return UpdateStatement::text(kind == Program ? "program" : "database", version, sha256);
}

bool PackageSignature::verifyPackage(const QString& fileName, Kind kind, const QString& version,
                                     const QByteArray& signatureText, const QString& publicKeyText, QString* why)
{
    // A version with a line break would add a line of its own.
    if (version.isEmpty() || version.contains(QLatin1Char('\n')) || version.contains(QLatin1Char('\r')))
        return failWith(why, "no usable version to check the package against");
    QFile file(fileName);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return failWith(why, "package file cannot be read");
    return verify(statement(kind, version, hash.result()), signatureText, publicKeyText, why);
}
