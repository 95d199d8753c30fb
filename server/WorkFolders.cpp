/*
 * Prepares the folders the server writes to and words the reason when one cannot be used.
 * prepare() makes the data folder first, then the spool folder, and ends with a trial write in the
 * latter. Folder creation reports its cause through errno, which make() turns into the one-line
 * message.
 */
#include "WorkFolders.h"

#include "ServerSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

QString cause(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool make(const QString& folder, const QString& what, QString* error)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (QFileInfo::exists(folder)) {
        *error = QStringLiteral("%1 %2 不是目录").arg(what, folder);
        return false;
    }
    // Like the data folder the store makes: replies hold students' records.
    if (!WorkFolders::makeOwnersOnly(folder)) {
        // Read before the message is built, since the calls that build it may change errno.
        const int e = errno;
        *error = QStringLiteral("无法创建%1 %2：%3").arg(what, folder, cause(e));
        return false;
    }
    return true;
}

// A spool file as the replies make theirs, written and taken away.
bool tryWrite(const QString& folder, const QString& what, QString* error)
{
    // mkostemp replaces the X's in this string, so afterwards it holds the real name that unlink
    // needs.
    std::string name = QFile::encodeName(folder).toStdString() + "/.kestrova-reply-XXXXXX";
    const int fd = ::mkostemp(&name[0], O_CLOEXEC);
    int e = errno;
    if (fd >= 0) {
        ::unlink(name.c_str());
        const std::string page(4096, '\0');
        const ssize_t n = ::write(fd, page.data(), page.size());
        // A short write sets no errno, so it is reported as a full disk: 1024 of 4096 bytes gives
        // ENOSPC.
        e = n == ssize_t(page.size()) ? 0 : n < 0 ? errno : ENOSPC;
        ::close(fd);
    }
    if (fd < 0 || e != 0) {
        *error = QStringLiteral("%1 %2 无法写入：%3").arg(what, folder, cause(e));
        return false;
    }
    return true;
}

} // namespace

namespace WorkFolders {

bool prepare(const ServerSettings& settings, QString* error)
{
    const QString data = QStringLiteral("数据目录");
    const QString spool = QStringLiteral("回复暂存目录（[Server] SpoolFolder）");
    if (!settings.dataDir.isEmpty() && !make(settings.dataDir, data, error))
        return false;
    const QString folder = settings.spoolDir();
    // Without a SpoolFolder setting, the message speaks of the data folder, as there is no spool
    // setting to correct.
    const QString spoolWhat = settings.spoolFolder.isEmpty() ? data : spool;
    return make(folder, spoolWhat, error) && tryWrite(folder, spoolWhat, error);
}

bool makeOwnersOnly(const QString& folder)
{
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    QString made;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        made += QLatin1Char('/') + part;
        const QByteArray path = QFile::encodeName(made);
        struct stat info {};
        // Parts that exist keep their mode. For /srv/a/b with only /srv present, a and then b are
        // made with 0700.
        if (::stat(path.constData(), &info) == 0)
            continue;
        // Made with its mode, never wider for a moment by the umask.
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // A plain file as the last part passes the loop, because stat succeeds on it; errno is set
    // here since callers read it.
    if (!QFileInfo(absolute).isDir()) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

QString othersMayRead(const QString& folder)
{
    struct stat info {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || (info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return QString();
    // The mode is shown in octal with four digits, so 0755 appears as "0755" and not "755".
    return QStringLiteral("数据目录 %1 的权限为 %2，本机其他用户也能进入，而其中存放账号与学员记录；"
                          "请执行 chmod 700 %1")
        .arg(folder, QString::number(info.st_mode & 0777, 8).rightJustified(4, QLatin1Char('0')));
}

} // namespace WorkFolders
