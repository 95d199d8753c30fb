/*
 * Creates, loads, stores and uses an Ed25519 key pair through libsodium. generate() or a
 * successful load() fills m_secret and sets m_valid; save(), publicKeyText() and sign() give
 * nothing until then. The secret is held in libsodium's 64-byte form, seed then public key, so the
 * public half is read from it and not kept apart.
 */
#include "SigningKey.h"

#include "Failure.h"

#include <QFile>

#include <sodium.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

SigningKey::SigningKey()
{
    std::memset(m_secret, 0, sizeof m_secret);
}

SigningKey::~SigningKey()
{
    sodium_memzero(m_secret, sizeof m_secret);
}

QByteArray SigningKey::header()
{
    return QByteArrayLiteral("kestrova-update-signing-key ed25519");
}

bool SigningKey::generate()
{
    // sodium_init() returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0)
        return false;
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    m_valid = crypto_sign_keypair(publicKey, m_secret) == 0;
    return m_valid;
}

bool SigningKey::load(const QString& fileName, QString* error)
{
    // Cleared first, so a failed load leaves the object without a usable key even if it held one
    // before.
    m_valid = false;
    if (sodium_init() < 0)
        return failWith(error, QStringLiteral("无法初始化加密库"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(error, QStringLiteral("无法读取签名密钥 %1").arg(fileName));
    // A key file is two short lines; anything larger is something else.
    QByteArray text = file.read(4096);
    // Trimming the whole text drops the final line feed, which would otherwise split off an empty
    // third line; trimming each line also accepts CRLF endings.
    const QList<QByteArray> lines = text.trimmed().split('\n');
    if (lines.size() != 2 || lines.at(0).trimmed() != header())
        return failWith(error, QStringLiteral("%1 不是 kestrova-server key new 生成的签名密钥").arg(fileName));
    const auto decoded = QByteArray::fromBase64Encoding(lines.at(1).trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    QByteArray secret = decoded ? *decoded : QByteArray();
    sodium_memzero(text.data(), size_t(text.size()));
    if (secret.size() != int(crypto_sign_SECRETKEYBYTES)) {
        sodium_memzero(secret.data(), size_t(secret.size()));
        return failWith(error, QStringLiteral("签名密钥 %1 长度不对").arg(fileName));
    }
    // The public half must be the one the seed gives.
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char derived[crypto_sign_SECRETKEYBYTES];
    // Only the first 32 bytes, the seed, are read here; comparing all 64 derived bytes then
    // catches a public half that was altered or belongs to another seed.
    crypto_sign_seed_keypair(publicKey, derived, reinterpret_cast<const unsigned char*>(secret.constData()));
    const bool matches = sodium_memcmp(derived, secret.constData(), sizeof derived) == 0;
    if (matches)
        std::memcpy(m_secret, derived, sizeof m_secret);
    sodium_memzero(derived, sizeof derived);
    sodium_memzero(secret.data(), size_t(secret.size()));
    if (!matches)
        return failWith(error, QStringLiteral("签名密钥 %1 已损坏（公钥与私钥不符）").arg(fileName));
    m_valid = true;
    return true;
}

bool SigningKey::save(const QString& fileName, QString* error) const
{
    if (!m_valid)
        return failWith(error, QStringLiteral("没有密钥可写"));
    const QByteArray path = QFile::encodeName(fileName);
    // O_EXCL: an existing key (perhaps the one every student's program
    // trusts) is never replaced.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return failWith(error, QStringLiteral("%1 已存在，不会覆盖").arg(fileName));
        return failWith(error, QStringLiteral("无法写入 %1").arg(fileName));
    }
    QByteArray text = header() + '\n'
        + QByteArray(reinterpret_cast<const char*>(m_secret), sizeof m_secret).toBase64() + '\n';
    bool ok = true;
    qint64 done = 0;
    // write() may take only part of the text, so the loop goes on from `done`; an interrupted call
    // is retried, and a result of 0 counts as failure so that it cannot spin.
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    // The call stands before `&& ok` here and below, so the descriptor is closed even after a
    // failed write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    sodium_memzero(text.data(), size_t(text.size()));
    // A partial file left behind would make the next save() to this name fail with EEXIST.
    if (!ok) {
        ::unlink(path.constData());
        return failWith(error, QStringLiteral("无法写入 %1").arg(fileName));
    }
    return true;
}

QString SigningKey::publicKeyText() const
{
    if (!m_valid)
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(m_secret) + crypto_sign_SEEDBYTES,
                                          crypto_sign_PUBLICKEYBYTES)
                                   .toBase64());
}

QByteArray SigningKey::sign(const QByteArray& data) const
{
    if (!m_valid)
        return QByteArray();
    // Ed25519 signatures are always 64 bytes, so no length is asked for; the text returned is 88
    // base64 characters and a line feed.
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<unsigned long long>(data.size()), m_secret);
    return QByteArray(reinterpret_cast<const char*>(signature), sizeof signature).toBase64() + '\n';
}
