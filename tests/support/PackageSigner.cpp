/*
 * Holds one Ed25519 key and signs package statements with it. The constructor generates a key,
 * useKeyFile() replaces it with one read from a file or saves it there, and signPackage() builds
 * the statement text and hands it to sign(). When generation failed m_key is null, and exporting
 * or signing then gives false or an empty result.
 */
#include "PackageSigner.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <openssl/evp.h>

PackageSigner::PackageSigner()
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY* key = nullptr;
    if (ctx && EVP_PKEY_keygen_init(ctx) == 1 && EVP_PKEY_keygen(ctx, &key) == 1)
        m_key = key;
    EVP_PKEY_CTX_free(ctx);
}

PackageSigner::~PackageSigner()
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_key));
}

bool PackageSigner::useKeyFile(const QString& keyFile)
{
    QFile in(keyFile);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            return false;
        // Trimming drops the line feed that saving puts after the base64 text.
        const QByteArray raw = QByteArray::fromBase64(in.readAll().trimmed());
        EVP_PKEY* key = raw.size() == 32
            ? EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                           reinterpret_cast<const unsigned char*>(raw.constData()), size_t(raw.size()))
            : nullptr;
        if (!key)
            return false;
        // The old key is freed only once the new one exists, so an unusable file leaves this
        // object with the key it had.
        EVP_PKEY_free(static_cast<EVP_PKEY*>(m_key));
        m_key = key;
        return true;
    }
    unsigned char raw[32];
    size_t size = sizeof raw;
    if (!m_key || EVP_PKEY_get_raw_private_key(static_cast<EVP_PKEY*>(m_key), raw, &size) != 1)
        return false;
    // Made owner-only from the start; an existing file is never overwritten.
    const int fd = ::open(QFile::encodeName(keyFile).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Also reached when the file was created after the exists() check above, since O_EXCL refuses
    // it.
    if (fd < 0)
        return false;
    const QByteArray text = QByteArray(reinterpret_cast<char*>(raw), int(size)).toBase64() + '\n';
    // 32 key bytes become 44 base64 characters and a line feed, so anything but 45 bytes written
    // counts as a failure.
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    // A partial file left behind would be read as the key by the next call and refused.
    if (!written)
        QFile::remove(keyFile);
    return written;
}

QString PackageSigner::publicKeyText() const
{
    unsigned char raw[32];
    size_t size = sizeof raw;
    if (!m_key || EVP_PKEY_get_raw_public_key(static_cast<EVP_PKEY*>(m_key), raw, &size) != 1)
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<char*>(raw), int(size)).toBase64());
}

QByteArray PackageSigner::statement(const QByteArray& kind, const QString& version, const QByteArray& zip)
{
    // The signature covers exactly these bytes, so whoever verifies it must rebuild the same text,
    // down to the order of lines, the lower-case hex digits and the last line feed.
    return "kestrova-package 1\nkind: " + kind + "\nversion: " + version.toUtf8() + "\nsha256: "
        + QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex() + '\n';
}

QByteArray PackageSigner::signPackage(const QByteArray& kind, const QString& version, const QByteArray& zip) const
{
    return sign(statement(kind, version, zip));
}

QByteArray PackageSigner::sign(const QByteArray& data) const
{
    unsigned char sig[64];
    // Holds the room in sig on entry and the length of the signature after the call.
    size_t size = sizeof sig;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    QByteArray result;
    // Ed25519 does its own hashing, so the digest argument is null and the whole message goes into
    // a single EVP_DigestSign() call. The 64 bytes come out as 88 base64 characters plus the line
    // feed.
    if (ctx && m_key && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(m_key)) == 1
        && EVP_DigestSign(ctx, sig, &size, reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size())) == 1)
        result = QByteArray(reinterpret_cast<char*>(sig), int(size)).toBase64() + '\n';
    EVP_MD_CTX_free(ctx);
    return result;
}
