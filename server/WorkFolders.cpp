#include "WorkFolders.h"

#include "ServerSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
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
    if (!QDir().mkpath(folder)) {
        const int e = errno;
        *error = QStringLiteral("无法创建%1 %2：%3").arg(what, folder, cause(e));
        return false;
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// A spool file as the replies make theirs, written and taken away.
bool tryWrite(const QString& folder, const QString& what, QString* error)
{
    std::string name = QFile::encodeName(folder).toStdString() + "/.kestrova-reply-XXXXXX";
    const int fd = ::mkostemp(&name[0], O_CLOEXEC);
    int e = errno;
    if (fd >= 0) {
        ::unlink(name.c_str());
        const std::string page(4096, '\0');
        const ssize_t n = ::write(fd, page.data(), page.size());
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
    const QString spoolWhat = settings.spoolFolder.isEmpty() ? data : spool;
    return make(folder, spoolWhat, error) && tryWrite(folder, spoolWhat, error);
}

} // namespace WorkFolders
