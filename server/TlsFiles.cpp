/*
 * Checks that a certificate file and a private key file can be read, parse as PEM and belong
 * together. The checks run in that order and stop at the first failure, whose one-line Chinese
 * reason is returned; an empty string means that all of them passed. Nothing parsed here is kept
 * for the caller.
 */
#include "TlsFiles.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace {

// PEM files are small; a larger one is not a certificate or key.
const qint64 kMaxBytes = 1024 * 1024;

// A key with a pass phrase is refused, never asked for on the terminal.
int noPassPhrase(char*, int, int, void*)
{
    // A negative length makes OpenSSL give up decrypting, so an encrypted key comes back as null
    // and gets the message that mentions a pass phrase.
    return -1;
}

bool readFile(const QString& path, const QString& what, QByteArray& bytes, QString& problem)
{
    QFile file(path);
    if (!QFileInfo(path).exists()) {
        problem = QStringLiteral("找不到 TLS %1文件 %2").arg(what, path);
        return false;
    }
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("无法读取 TLS %1文件 %2：%3").arg(what, path, file.errorString());
        return false;
    }
    bytes = file.read(kMaxBytes + 1);
    return true;
}

} // namespace

namespace TlsFiles {

QString problem(const QString& certificate, const QString& key)
{
    QString why;
    QByteArray certificateBytes;
    QByteArray keyBytes;
    if (!readFile(certificate, QStringLiteral("证书"), certificateBytes, why)
        || !readFile(key, QStringLiteral("私钥"), keyBytes, why))
        return why;
    // The BIO reads straight from the byte array without copying it, so the array must stay alive
    // and unchanged while the BIO is used.
    std::unique_ptr<BIO, decltype(&BIO_free)> certificateIn(
        BIO_new_mem_buf(certificateBytes.constData(), int(certificateBytes.size())), BIO_free);
    // Only the first certificate in the file is parsed, so in a chain file the server's own must
    // come first to match the key.
    std::unique_ptr<X509, decltype(&X509_free)> x509(
        certificateIn ? PEM_read_bio_X509(certificateIn.get(), nullptr, noPassPhrase, nullptr) : nullptr, X509_free);
    if (!x509)
        return QStringLiteral("TLS 证书文件 %1 不是 PEM 格式的证书").arg(certificate);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyIn(BIO_new_mem_buf(keyBytes.constData(), int(keyBytes.size())),
                                                    BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        keyIn ? PEM_read_bio_PrivateKey(keyIn.get(), nullptr, noPassPhrase, nullptr) : nullptr, EVP_PKEY_free);
    if (!pkey)
        return QStringLiteral("TLS 私钥文件 %1 不是 PEM 格式的私钥（或设有密码）").arg(key);
    if (X509_check_private_key(x509.get(), pkey.get()) != 1)
        return QStringLiteral("TLS 证书 %1 与私钥 %2 不是一对").arg(certificate, key);
    return QString();
}

} // namespace TlsFiles
