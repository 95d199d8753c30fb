#pragma once

#include <QByteArray>
#include <QString>

// Checks an update package against its detached Ed25519 signature. What is
// signed is not the zip itself but a statement naming the package's kind,
// the version it is installed as and the SHA-256 of the zip, so a package
// signed for one version or kind is refused under any other:
//
//     kestrova-package 1
//     kind: database
//     version: 1.002
//     sha256: <64 lowercase hex digits>
//
// The public key is the base64 text of the 32 raw key bytes; the signature
// file is the base64 text of the 64 signature bytes, a trailing line end
// allowed.
class PackageSignature
{
public:
    enum Kind { Program, Database };

    // The statement for a zip whose SHA-256 (raw bytes) is `sha256`.
    static QByteArray statement(Kind kind, const QString& version, const QByteArray& sha256);

    // True only for a well-formed key and signature that match the
    // statement built from `kind`, `version` and the file's bytes;
    // otherwise `why` (when given) says what was wrong, in English.
    static bool verifyPackage(const QString& fileName, Kind kind, const QString& version,
                              const QByteArray& signatureText, const QString& publicKeyText,
                              QString* why = nullptr);

    // The signature check itself, over any bytes.
    static bool verify(const QByteArray& data, const QByteArray& signatureText,
                       const QString& publicKeyText, QString* why = nullptr);

    // Whether `publicKeyText` is a key a package can be checked against:
    // without one every package is refused.
    static bool isUsableKey(const QString& publicKeyText);

    // Strict base64 decoding; empty on any stray character.
    static QByteArray decodeBase64(const QByteArray& text);
};
