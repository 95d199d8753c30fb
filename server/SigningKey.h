#pragma once

#include <QByteArray>
#include <QString>

// The Ed25519 key that signs update packages. Its file is two lines:
//
//     kestrova-update-signing-key ed25519
//     <base64 of the 64-byte secret key: seed, then public key>
//
// written owner-only and never over an existing file. A file of any other
// form, or whose public half does not belong to its seed, is refused.
class SigningKey
{
public:
    SigningKey();
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    // A fresh key.
    bool generate();
    // False with a one-line reason (Chinese) when the file is not a key.
    bool load(const QString& fileName, QString* error);
    // Mode 0600; refuses to replace a file that exists.
    bool save(const QString& fileName, QString* error) const;

    bool isValid() const { return m_valid; }
    // Base64 of the 32 raw public key bytes, as [Server] UpdatePublicKey
    // takes it.
    QString publicKeyText() const;
    // The ".sig" file's text for `data`: base64 of the 64-byte signature and
    // a line feed.
    QByteArray sign(const QByteArray& data) const;

    static QByteArray header();

private:
    unsigned char m_secret[64];
    bool m_valid = false;
};
