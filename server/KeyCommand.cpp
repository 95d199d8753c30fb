/*
 * Creates a signing key file or loads an existing one, then prints its public key as a settings
 * line. Both verbs fill the same key object and share that last step; a failure returns before it.
 */
#include "KeyCommand.h"

#include "SigningKey.h"

namespace {

const char kKeyUsage[] = "用法：kestrova-server key new [--out 文件] | key public 文件";

} // namespace

namespace KeyCommand {

int run(const QStringList& words, QTextStream& out, QTextStream& err)
{
    // A missing verb gives an empty string, which matches neither branch and ends at the usage
    // text.
    const QString verb = words.value(1);
    SigningKey key;
    QString error;
    if (verb == QLatin1String("public") && words.size() == 3) {
        if (!key.load(words.at(2), &error)) {
            err << QStringLiteral("错误：") << error << Qt::endl;
            return 1;
        }
    } else if (verb == QLatin1String("new")
               && (words.size() == 2 || (words.size() == 4 && words.at(2) == QLatin1String("--out")))) {
        // The word count is exact, so "key new --out" without a file never gets here.
        const QString file = words.size() == 4 ? words.at(3) : QStringLiteral("signing.key");
        if (!key.generate()) {
            err << QStringLiteral("错误：无法生成密钥") << Qt::endl;
            return 1;
        }
        // Saved before anything is printed, so no public key is handed out for a key that was not
        // kept.
        if (!key.save(file, &error)) {
            err << QStringLiteral("错误：") << error << Qt::endl;
            return 1;
        }
        out << QStringLiteral("已生成更新签名密钥 %1（仅所有者可读；丢失后已安装的程序将无法验证新的更新）").arg(file)
            << Qt::endl;
        out << QStringLiteral("将下面一行写入程序 Config.ini 的 [Server] 一节：") << Qt::endl;
    } else {
        err << QString::fromUtf8(kKeyUsage) << Qt::endl;
        return 2;
    }
    out << QStringLiteral("UpdatePublicKey=") << key.publicKeyText() << Qt::endl;
    return 0;
}

} // namespace KeyCommand
