/*
 * Checks, signs, stores and announces update packages, and answers which version is the newest.
 * publish() runs its checks from the cheapest to those that read the whole archive, and writes
 * nothing until they have passed. It then stores the package, its signature and finally the
 * release row, in that order, since the row is what announced() reads. The package folder and the
 * release store are thus tied together by kindName() and packagePath(), which give the same kind
 * and version the same key and file each time.
 */
#include "ReleaseService.h"

#include "ArchiveExtractor.h"
#include "PackageContents.h"
#include "RequestPaths.h"
#include "SigningKey.h"
#include "UpdateStatement.h"
#include "VersionNumber.h"

#include "Failure.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace {

// A zip starts with a local file header and ends with an end-of-central-
// directory record (within its last 64 KiB plus the record itself).
bool looksLikeZip(QFile& file)
{
    const qint64 size = file.size();
    if (size < 22 || !file.seek(0) || file.read(4) != QByteArray("PK\x03\x04", 4))
        return false;
    // 22 bytes is the end record without its comment, 65535 the longest comment it can carry, so a
    // valid record starts within this tail. A file of 100 bytes is read whole.
    const qint64 tail = qMin<qint64>(size, 65535 + 22);
    if (!file.seek(size - tail))
        return false;
    const QByteArray end = file.read(tail);
    const int record = end.lastIndexOf(QByteArray("PK\x05\x06", 4));
    // The record must fit before the end of the file: with a tail of 100 bytes it starts at 78 or
    // earlier. Going back to the start matters to publish(), which later copies from the file's
    // current position.
    return record >= 0 && record + 22 <= end.size() && file.seek(0);
}

// Why the updater refuses an entry, in the administrator's language.
QString entryFaultText(ArchiveExtractor::EntryFault fault)
{
    using F = ArchiveExtractor::EntryFault;
    switch (fault) {
    case F::EmptyName:
        return QStringLiteral("名称为空");
    case F::Backslash:
        return QStringLiteral("名称含有反斜杠");
    case F::ZeroByte:
        return QStringLiteral("名称含有零字节");
    case F::Absolute:
        return QStringLiteral("是绝对路径");
    case F::DriveLetter:
        return QStringLiteral("名称以盘符开头");
    case F::EmptyPart:
        return QStringLiteral("路径中有空的一段（连续的 /）");
    case F::DotPart:
        return QStringLiteral("路径中含有 \".\" 或 \"..\"");
    case F::NotPlain:
        return QStringLiteral("不是普通文件或文件夹（如符号链接）");
    case F::Encrypted:
        return QStringLiteral("已加密");
    case F::NamedTwice:
        return QStringLiteral("名称重复出现");
    case F::OutsideTarget:
        return QStringLiteral("会解压到目标文件夹之外");
    default:
        return QStringLiteral("不能解压");
    }
}

// An entry's name as a terminal shows it: control characters as \xNN.
QString printableName(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Why the updater refuses a package that unpacks well, naming the entry.
QString contentsFaultText(const QString& zipFile, const PackageContents& contents)
{
    const QString entry = printableName(contents.entry());
    switch (contents.fault()) {
    case PackageContents::Fault::StudentFile:
        return QStringLiteral("更新包 %1 含有程序为学员保存的文件“%2”（复习计划、备份、日志、锁等），"
                              "安装会覆盖学员自己的数据，程序会拒绝安装；请只打包要更新的文件")
            .arg(zipFile, entry);
    case PackageContents::Fault::Bank:
        return QStringLiteral("更新包 %1 含有题库文件“%2”：更新不能替换学员正在使用的题库，程序会拒绝安装；"
                              "新题库请用 subject update 发布")
            .arg(zipFile, entry);
    default:
        return QStringLiteral("更新包 %1 中的“%2”会被安装到程序文件夹的“%3”，不是它在包中的位置；"
                              "文件只能放在包的顶层或一层文件夹（带文件夹条目）中")
            .arg(zipFile, entry, printableName(contents.target()));
    }
}

bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and puts it at the path only on commit(). After a short
    // write commit() is not reached, and a file already there stays as it was.
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

} // namespace

// The store is kept by reference and must outlive the service; the package folder is copied, so
// later changes to the settings do not reach it.
ReleaseService::ReleaseService(ReleaseStore& releases, const ServerSettings& settings)
    : m_releases(releases), m_packageDir(settings.packageDir())
{
}

// These words are the store's key for a kind and also go into the signed statement, so changing
// one would lose the releases already stored and alter what is signed.
QString ReleaseService::kindName(Kind kind)
{
    return kind == Program ? QStringLiteral("program") : QStringLiteral("database");
}

QString ReleaseService::packagePath(Kind kind, const QString& version)
{
    // The program package has one name; the updater checks it against the
    // version the route announces.
    return (kind == Program ? QString::fromLatin1(RequestPaths::kProgramPackage)
                            : RequestPaths::databasePackage(version)).mid(1);
}

// Without a package folder the result is empty rather than a path relative to the working
// directory; publish() relies on that to refuse.
QString ReleaseService::storedPath(Kind kind, const QString& version) const
{
    return m_packageDir.isEmpty() ? QString() : QDir(m_packageDir).filePath(packagePath(kind, version));
}

// A kind with no release yet is an answer, not a failure: NotFound becomes Done with "0.000".
// Other outcomes pass through unchanged, and version is meaningful only with Done.
ReleaseStore::Outcome ReleaseService::announced(Kind kind, QString& version)
{
    const ReleaseStore::Outcome outcome = m_releases.latestRelease(kindName(kind), version);
    if (outcome == ReleaseStore::NotFound) {
        version = QStringLiteral("0.000");
        return ReleaseStore::Done;
    }
    return outcome;
}

bool ReleaseService::publish(Kind kind, const QString& version, const QString& zipFile, const SigningKey& key,
                             QString* error)
{
    if (!key.isValid())
        return failWith(error, QStringLiteral("没有可用的签名密钥"));
    if (!VersionNumber::isCanonical(version))
        return failWith(error, QStringLiteral("版本号无效：应为 1.002 这样带三位小数的数字（小于 100）"));
    QString current;
    // NotFound skips the comparisons below, so the first release of a kind may carry any canonical
    // version.
    const ReleaseStore::Outcome found = m_releases.latestRelease(kindName(kind), current);
    if (found == ReleaseStore::Unavailable)
        return failWith(error, QStringLiteral("数据库暂时不可用"));
    if (found == ReleaseStore::Done) {
        // With 1.002 current, a program may go straight to 1.005, while a database must be exactly
        // what VersionNumber::next gives for 1.002. Publishing 1.002 again is refused for both.
        if (!VersionNumber::isAbove(version, current))
            return failWith(error, QStringLiteral("版本 %1 不高于当前版本 %2").arg(version, current));
        // The updater fetches every step between its version and the
        // announced one: a skipped step would stop every program there.
        if (kind == Database && version != VersionNumber::next(current))
            return failWith(error, QStringLiteral("数据库更新须逐版发布：当前版本 %1，下一版应为 %2")
                                   .arg(current, VersionNumber::next(current)));
    }

    QFile in(zipFile);
    if (!QFileInfo(zipFile).isFile() || !in.open(QIODevice::ReadOnly))
        return failWith(error, QStringLiteral("无法读取更新包 %1").arg(zipFile));
    // A package of exactly 1 GiB still passes.
    if (in.size() > maxPackageBytes)
        return failWith(error, QStringLiteral("更新包 %1 超过 1 GB，程序不会接收").arg(zipFile));
    if (!looksLikeZip(in))
        return failWith(error, QStringLiteral("%1 不是 zip 文件").arg(zipFile));
    // What the updater would refuse after downloading it, at every start.
    ArchiveExtractor extractor;
    // inspect() also gathers the entry list that the contents check below works on, so it has to
    // succeed first.
    if (!extractor.inspect(zipFile)) {
        switch (extractor.error()) {
        case ArchiveExtractor::Error::UnsafeEntry:
            return failWith(error, QStringLiteral("更新包 %1 含有程序拒绝解压的条目“%2”：%3")
                                   .arg(zipFile, printableName(extractor.entryName()),
                                        entryFaultText(extractor.entryFault())));
        case ArchiveExtractor::Error::TooLarge:
            // The shift turns bytes into whole GB for the message: 2147483648 >> 30 is 2.
            return failWith(error, QStringLiteral("更新包 %1 解压后超过 %2 GB，程序不会接收")
                                   .arg(zipFile).arg(extractor.sizeLimit() >> 30));
        default:
            return failWith(error, QStringLiteral("更新包 %1 不是完好的 zip 文件（有条目损坏或无法读取）").arg(zipFile));
        }
    }
    PackageContents contents;
    if (!contents.check(extractor.entries(), PackageContents::Placement::OwnPathsOnly))
        return failWith(error, contentsFaultText(zipFile, contents));

    const QString target = storedPath(kind, version);
    if (target.isEmpty())
        return failWith(error, QStringLiteral("未设置包目录（[Packages] Folder 或 --data）"));
    if (!QDir().mkpath(QFileInfo(target).path()))
        return failWith(error, QStringLiteral("无法创建目录 %1").arg(QFileInfo(target).path()));

    // The bytes signed are the bytes stored: hashed as they are copied.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Until commit() the copy lives in a temporary file, so a failed copy leaves the target path
    // untouched.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return failWith(error, QStringLiteral("无法写入 %1").arg(target));
    QByteArray chunk;
    // Reading 1 MiB at a time keeps memory use independent of the package's size. read() returns
    // an empty array at the end and on an error alike, so the loop alone cannot tell them apart.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        hash.addData(chunk);
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            break;
        }
    }
    // Separates a complete read from a failed one. After cancelWriting() commit() returns false,
    // so a short write ends here too.
    if (in.error() != QFileDevice::NoError || !out.commit())
        return failWith(error, QStringLiteral("无法写入 %1").arg(target));
    const QByteArray sha256 = hash.result();
    // The signature is made over a statement built from kind, version and digest, not over the
    // package bytes, so all three must be the values stored and announced.
    const QByteArray signature = key.sign(UpdateStatement::text(kindName(kind).toLatin1(), version, sha256));
    const QString signatureFile = target + QLatin1String(RequestPaths::kSignatureSuffix);
    if (!writeAtomically(signatureFile, signature))
        return failWith(error, QStringLiteral("无法写入 %1").arg(signatureFile));

    // Announced only once package and signature are in place.
    const qint64 milli = qRound64(double(VersionNumber::toNumber(version)) * 1000.0);
    // The version is also stored in thousandths, 1.002 as 1002; it is rounded because the binary
    // product may fall just below the whole number, and truncation would then give 1001.
    switch (m_releases.addRelease(kindName(kind), version, milli, QString::fromLatin1(sha256.toHex()),
                                 QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))) {
    case ReleaseStore::Done:
        return true;
    // Possible despite the check at the start: another publish may have added the same version in
    // the meantime.
    case ReleaseStore::Exists:
        return failWith(error, QStringLiteral("版本 %1 已发布过").arg(version));
    default:
        return failWith(error, QStringLiteral("数据库暂时不可用，版本未发布"));
    }
}
