#include "AtomicFile.h"

#include "FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QFileDevice::Permissions kModeMask = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
    | QFileDevice::ExeOther;

// The reason of a failed step, for a caller that asked for one.
bool failed(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

QString systemWords()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Fills a temporary file beside `target` through `fill` and renames it over
// the target. `fill` gives its own reason for a failure of the source; a
// failure of the temporary file is told by the file's words.
template <typename Fill>
bool replace(const QString& target, QFileDevice::Permissions newMode, QString* error, Fill fill)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (info.fileName().isEmpty() || info.isDir())
        return failed(error, QStringLiteral("not a file name: ") + target);
    if (FileFaults::fails(FileFaults::Step::CreateFile, target, error))
        return false;

    QTemporaryFile temp(folder + QLatin1Char('/') + AtomicFile::temporaryPrefix()
                        + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return failed(error, temp.errorString());
    QString reason;
    if (!fill(temp, &reason))
        return failed(error, reason.isEmpty() ? temp.errorString() : reason);
    if (FileFaults::fails(FileFaults::Step::Write, target, error))
        return false;
    if (!temp.flush())
        return failed(error, temp.errorString());
    if (::fsync(temp.handle()) != 0)
        return failed(error, systemWords());

    // A link's own mode means nothing: only a plain file passes its mode on.
    const bool keepMode = info.exists() && !info.isSymLink();
    const QFileDevice::Permissions mode = keepMode ? (info.permissions() & kModeMask) : newMode;
    if (!temp.setPermissions(mode))
        return failed(error, temp.errorString());
    if (FileFaults::fails(FileFaults::Step::Rename, target, error))
        return false;
    const QByteArray from = QFile::encodeName(temp.fileName());
    if (std::rename(from.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return failed(error, systemWords());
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

bool AtomicFile::writeAll(QFileDevice& out, const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = out.write(data + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QString AtomicFile::temporaryPrefix()
{
    return QStringLiteral(".kestrova-part-");
}

bool AtomicFile::write(const QString& target, const QByteArray& data,
                       QFileDevice::Permissions newMode, QString* error)
{
    return replace(target, newMode, error, [&data](QFile& out, QString*) {
        return writeAll(out, data.constData(), data.size());
    });
}

bool AtomicFile::copy(const QString& source, const QString& target,
                      QFileDevice::Permissions newMode, QString* error)
{
    const QFileInfo from(source);
    if (from.isSymLink() || !from.isFile())
        return failed(error, QStringLiteral("not a plain file: ") + source);
    if (FileFaults::fails(FileFaults::Step::Copy, source, error))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failed(error, in.errorString());
    return replace(target, newMode, error, [&in](QFile& out, QString* reason) {
        QByteArray buffer;
        while (!in.atEnd()) {
            buffer = in.read(1 << 16);
            if (buffer.isEmpty() && in.error() != QFileDevice::NoError) {
                *reason = in.errorString();
                return false;
            }
            if (buffer.isEmpty() || !writeAll(out, buffer.constData(), buffer.size()))
                return false;
        }
        if (in.error() != QFileDevice::NoError) {
            *reason = in.errorString();
            return false;
        }
        return true;
    });
}
