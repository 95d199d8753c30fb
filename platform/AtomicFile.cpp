#include "AtomicFile.h"

#include "FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QFileDevice::Permissions kModeMask = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
    | QFileDevice::ExeOther;

// Fills a temporary file beside `target` through `fill` and renames it over
// the target.
template <typename Fill>
bool replace(const QString& target, QFileDevice::Permissions newMode, Fill fill)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (info.fileName().isEmpty() || info.isDir())
        return false;
    if (FileFaults::fails(FileFaults::Step::CreateFile, target))
        return false;

    QTemporaryFile temp(folder + QLatin1Char('/') + AtomicFile::temporaryPrefix()
                        + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return false;
    if (!fill(temp) || FileFaults::fails(FileFaults::Step::Write, target) || !temp.flush()
        || ::fsync(temp.handle()) != 0)
        return false;

    // A link's own mode means nothing: only a plain file passes its mode on.
    const bool keepMode = info.exists() && !info.isSymLink();
    const QFileDevice::Permissions mode = keepMode ? (info.permissions() & kModeMask) : newMode;
    if (!temp.setPermissions(mode))
        return false;
    if (FileFaults::fails(FileFaults::Step::Rename, target))
        return false;
    const QByteArray from = QFile::encodeName(temp.fileName());
    if (std::rename(from.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    AtomicFile::syncFolder(folder);
    return true;
}

}

QFileDevice::Permissions AtomicFile::regularMode()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther;
}

QFileDevice::Permissions AtomicFile::executableMode()
{
    return regularMode() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
}

void AtomicFile::syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString AtomicFile::temporaryPrefix()
{
    return QStringLiteral(".kestrova-part-");
}

bool AtomicFile::write(const QString& target, const QByteArray& data,
                       QFileDevice::Permissions newMode)
{
    return replace(target, newMode, [&data](QFile& out) {
        return out.write(data) == data.size();
    });
}

bool AtomicFile::copy(const QString& source, const QString& target,
                      QFileDevice::Permissions newMode)
{
    const QFileInfo from(source);
    if (from.isSymLink() || !from.isFile())
        return false;
    if (FileFaults::fails(FileFaults::Step::Copy, source))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return replace(target, newMode, [&in](QFile& out) {
        QByteArray buffer;
        while (!in.atEnd()) {
            buffer = in.read(1 << 16);
            if (buffer.isEmpty() || out.write(buffer) != buffer.size())
                return false;
        }
        return in.error() == QFileDevice::NoError;
    });
}
