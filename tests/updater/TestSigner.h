#pragma once

#include <QByteArray>
#include <QString>

// A throw-away Ed25519 key pair that signs packages the way the maker's
// server does: base64 of the 64-byte signature, ended by a line feed.
class TestSigner
{
public:
    TestSigner();
    ~TestSigner();
    TestSigner(const TestSigner&) = delete;
    TestSigner& operator=(const TestSigner&) = delete;

    // Base64 of the 32 raw public key bytes, for [Server] UpdatePublicKey.
    QString publicKeyText() const;
    QByteArray sign(const QByteArray& data) const;

private:
    void* m_key = nullptr;
};
