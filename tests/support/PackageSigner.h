#pragma once

#include <QByteArray>
#include <QString>

// Signs update packages the way the maker's server does, for the tests and
// the services stand-in: an Ed25519 key and, beside each package, the
// base64 of the 64-byte signature of the package's statement, ended by a
// line feed. The statement names the kind ("program" or "database"), the
// version the package is installed as and the SHA-256 of the zip.
class PackageSigner
{
public:
    // A fresh throw-away key.
    PackageSigner();
    ~PackageSigner();
    PackageSigner(const PackageSigner&) = delete;
    PackageSigner& operator=(const PackageSigner&) = delete;

    // Takes the key kept in `keyFile` (base64 of the 32 raw private key
    // bytes), or keeps this object's key there, owner-only, when the file
    // does not exist yet. False when the file is unusable.
    bool useKeyFile(const QString& keyFile);

    bool isValid() const { return m_key != nullptr; }
    // Base64 of the 32 raw public key bytes, for [Server] UpdatePublicKey.
    QString publicKeyText() const;

    // The four-line statement, each line ended by "\n".
    static QByteArray statement(const QByteArray& kind, const QString& version, const QByteArray& zip);
    // The ".sig" file for `zip` offered as `kind` at `version`.
    QByteArray signPackage(const QByteArray& kind, const QString& version, const QByteArray& zip) const;
    // The ".sig" form of a signature over any bytes.
    QByteArray sign(const QByteArray& data) const;

private:
    void* m_key = nullptr;
};
