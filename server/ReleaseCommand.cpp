/*
 * Turns the words of a release command into one call of ReleaseService::publish and reports the
 * result as text and an exit code. The words are first split into plain ones and the key file,
 * then the key file's permissions and place are checked before the key is loaded. It returns 2 for
 * a malformed command, 1 with a reason for a refused release, and 0 once the release is announced.
 */
#include "ReleaseCommand.h"

#include "RequestPaths.h"
#include "ServerContext.h"
#include "SigningKey.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char kReleaseUsage[] = "用法：kestrova-server release database|program 版本 更新包.zip --key 签名密钥";

} // namespace

namespace ReleaseCommand {

int run(ServerContext& context, const QStringList& words, QTextStream& out, QTextStream& err)
{
    QStringList plain;
    QString keyFile;
    for (int i = 1; i < words.size(); ++i) {
        // A second --key, or one with no word after it, counts as a plain word: "database 1.002
        // a.zip --key k --key k2" gives five of them and ends in the usage text.
        if (words.at(i) == QLatin1String("--key") && i + 1 < words.size() && keyFile.isEmpty())
            keyFile = words.at(++i);
        else
            plain << words.at(i);
    }
    const QString kindText = plain.value(0);
    if (plain.size() != 3 || keyFile.isEmpty()
        || (kindText != QLatin1String("database") && kindText != QLatin1String("program"))) {
        err << QString::fromUtf8(kReleaseUsage) << Qt::endl;
        return 2;
    }
    const auto kind = kindText == QLatin1String("program") ? ReleaseService::Program : ReleaseService::Database;
    // A key others can read, or one a web server of the package folder
    // would hand out, signs for anyone.
    const QFileInfo keyInfo(keyFile);
    const QString packages = QFileInfo(context.settings.packageDir()).canonicalFilePath();
    if (keyInfo.exists() && (keyInfo.permissions() & (QFile::ReadGroup | QFile::ReadOther))) {
        err << QStringLiteral("错误：签名密钥 %1 可被他人读取，请先执行 chmod 600").arg(keyFile) << Qt::endl;
        return 1;
    }
    // Both paths are canonical, so links and ".." are resolved before the comparison; the added
    // slash keeps a sibling such as "packages-old" from matching "packages".
    if (!packages.isEmpty() && keyInfo.canonicalFilePath().startsWith(packages + QLatin1Char('/'))) {
        err << QStringLiteral("错误：签名密钥不可放在包目录 %1 中").arg(packages) << Qt::endl;
        return 1;
    }
    SigningKey key;
    QString error;
    if (!key.load(keyFile, &error) || !context.releases->publish(kind, plain.at(1), plain.at(2), key, &error)) {
        err << QStringLiteral("错误：") << error << Qt::endl;
        return 1;
    }
    const QString stored = context.releases->storedPath(kind, plain.at(1));
    out << (kind == ReleaseService::Program ? QStringLiteral("已发布程序更新 ") : QStringLiteral("已发布数据库更新 "))
        << plain.at(1) << QStringLiteral("：") << QDir::toNativeSeparators(stored) << QStringLiteral(" 及其签名 ") << RequestPaths::kSignatureSuffix
        << Qt::endl;
    out << QStringLiteral("公钥（程序 Config.ini 的 [Server] UpdatePublicKey 须与之相同）：") << key.publicKeyText() << Qt::endl;
    return 0;
}

} // namespace ReleaseCommand
