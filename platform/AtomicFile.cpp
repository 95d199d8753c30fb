/*
 * Replaces a file by filling a temporary one, syncing it and renaming it over the target. Writing
 * and copying share one template and differ only in the step that supplies the bytes. The order
 * matters: content reaches the disk and the mode is set before the rename, and the folder is
 * synced after it. A failure before the rename leaves the target untouched, and the temporary file
 * is deleted as it goes out of scope.
 */
#include "AtomicFile.h"

#include "FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// QFileInfo also reports what the current user may do, in separate bits; the mask keeps only the
// nine owner, group and other bits.
const QFileDevice::Permissions kModeMask = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
    | QFileDevice::ExeOther;

// The reason of a failed step, for a caller that asked for one.
bool failed(SystemError* error, const SystemError& reason)
{
    if (error)
        *error = reason;
    return false;
}

// A step of `file` that failed: errno is read before anything else runs.
bool fileFailed(SystemError* error, const QFileDevice& file)
{
    const int number = errno;
    return failed(error, SystemError::ofFile(file, number));
}

bool callFailed(SystemError* error)
{
    return failed(error, SystemError::last());
}

// Fills a temporary file beside `target` through `fill` and renames it over
// the target. `fill` gives its own reason for a failure of the source; a
// failure of the temporary file is told by the file's.
template <typename Fill>
bool replace(const QString& target, QFileDevice::Permissions newMode, SystemError* error, Fill fill)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (info.fileName().isEmpty() || info.isDir())
        return failed(error, SystemError::text(QStringLiteral("not a file name: ") + target));
    if (FileFaults::fails(FileFaults::Step::CreateFile, target, error))
        return false;

    // In the same folder because a rename works only within one file system. The X's become a
    // unique ending.
    QTemporaryFile temp(folder + QLatin1Char('/') + AtomicFile::temporaryPrefix()
                        + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return fileFailed(error, temp);
    SystemError reason;
    if (!fill(temp, &reason))
        return failed(error, reason);
    if (FileFaults::fails(FileFaults::Step::Write, target, error))
        return false;
    // flush hands Qt's buffer to the system and fsync takes it to the disk; the other way round,
    // the last bytes could miss the sync.
    if (!temp.flush())
        return fileFailed(error, temp);
    if (FileFaults::fails(FileFaults::Step::Sync, target, error))
        return false;
    if (::fsync(temp.handle()) != 0)
        return callFailed(error);

    // A link's own mode means nothing: only a plain file passes its mode on.
    const bool keepMode = info.exists() && !info.isSymLink();
    // A file of mode 0600 stays 0600 even when newMode is 0644.
    const QFileDevice::Permissions mode = keepMode ? (info.permissions() & kModeMask) : newMode;
    if (!temp.setPermissions(mode))
        return fileFailed(error, temp);
    if (FileFaults::fails(FileFaults::Step::Rename, target, error))
        return false;
    const QByteArray from = QFile::encodeName(temp.fileName());
    if (std::rename(from.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return callFailed(error);
    // Switched off only now, so each earlier return still removes the temporary file.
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

// Best effort, with no result: by this time the rename is done and cannot be reported as failed.
void AtomicFile::syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// With 100 bytes of which 60 are taken, the next round offers the 40 from data + 60. A size of 0
// succeeds without a write.
bool AtomicFile::writeAll(QFileDevice& out, const char* data, qint64 size, SystemError* error)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = out.write(data + done, size - done);
        // Zero counts as failure too, otherwise a device that takes nothing would keep the loop
        // running for ever.
        if (n <= 0)
            return fileFailed(error, out);
        done += n;
    }
    return true;
}

QString AtomicFile::temporaryPrefix()
{
    return QStringLiteral(".kestrova-part-");
}

bool AtomicFile::write(const QString& target, const QByteArray& data,
                       QFileDevice::Permissions newMode, SystemError* error)
{
    return replace(target, newMode, error, [&data](QFile& out, SystemError* reason) {
        return writeAll(out, data.constData(), data.size(), reason);
    });
}

bool AtomicFile::copy(const QString& source, const QString& target,
                      QFileDevice::Permissions newMode, SystemError* error)
{
    const QFileInfo from(source);
    // isFile() follows links, so a link to a plain file has to be refused by its own test.
    if (from.isSymLink() || !from.isFile())
        return failed(error, SystemError::text(QStringLiteral("not a plain file: ") + source));
    if (FileFaults::fails(FileFaults::Step::Copy, source, error))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fileFailed(error, in);
    return replace(target, newMode, error, [&in](QFile& out, SystemError* reason) {
        QByteArray buffer;
        while (!in.atEnd()) {
            buffer = in.read(1 << 16);
            if (buffer.isEmpty() && in.error() != QFileDevice::NoError)
                return fileFailed(reason, in);
            // Nothing read, yet neither an error nor the end: giving up avoids an endless loop.
            if (buffer.isEmpty())
                return false;
            if (!writeAll(out, buffer.constData(), buffer.size(), reason))
                return false;
        }
        // Keeps a source cut short by a read error from replacing the target.
        if (in.error() != QFileDevice::NoError)
            return fileFailed(reason, in);
        return true;
    });
}
