/*
 * Makes one Ed25519 key pair with OpenSSL on construction and gives its public half and its
 * signatures as base64 text. m_key holds the pair until the destructor frees it, and stays null if
 * generation fails.
 */
#include "TestSigner.h"

#include <openssl/evp.h>

TestSigner::TestSigner()
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY* key = nullptr;
    if (ctx && EVP_PKEY_keygen_init(ctx) == 1 && EVP_PKEY_keygen(ctx, &key) == 1)
        m_key = key;
    EVP_PKEY_CTX_free(ctx);
}

TestSigner::~TestSigner()
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_key));
}

QString TestSigner::publicKeyText() const
{
    unsigned char raw[32];
    size_t size = sizeof raw;
    if (!m_key || EVP_PKEY_get_raw_public_key(static_cast<EVP_PKEY*>(m_key), raw, &size) != 1)
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<char*>(raw), int(size)).toBase64());
}

QByteArray TestSigner::sign(const QByteArray& data) const
{
    unsigned char sig[64];
    size_t size = sizeof sig;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    QByteArray result;
    // Ed25519 hashes internally, so no digest is named and the data goes in by one call. 64 bytes
    // become 88 base64 characters plus the line feed.
    if (ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(m_key)) == 1
        && EVP_DigestSign(ctx, sig, &size, reinterpret_cast<const unsigned char*>(data.constData()), data.size()) == 1)
        result = QByteArray(reinterpret_cast<char*>(sig), int(size)).toBase64() + '\n';
    EVP_MD_CTX_free(ctx);
    return result;
}
