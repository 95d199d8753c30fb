/*
 * Unpacks a zip archive in two passes. The first judges names, types and declared sizes and
 * collects the names; the second inflates the entries in the same order, matching them to those
 * names by index. Extraction works in a staging folder that is renamed to the target at the end,
 * while an inspection passes an empty staging path, which turns the same loop into a dry run that
 * only counts bytes. A failure stores its cause in the members and returns false, so the error
 * getters are read after the call.
 */
#include "ArchiveExtractor.h"

#include "AtomicFile.h"
#include "FileFaults.h"
#include "FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// File type bits of a Unix mode kept in the upper half of the external
// attributes. Zero (archives made elsewhere) counts as a plain entry.
constexpr quint32 kTypeMask = 0170000;
constexpr quint32 kRegular = 0100000;
constexpr quint32 kFolder = 0040000;

const QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ReadGroup | QFileDevice::ReadOther;
const QFileDevice::Permissions kFolderMode = kFileMode | QFileDevice::ExeOwner
    | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// The added slash keeps neighbours out: for root "/x/s", "/x/s/f" is under it and "/x/s2/f" is
// not. The root itself is not under it either, so a caller that accepts the root has to compare
// for that as well.
bool isUnder(const QString& path, const QString& root)
{
    return path.startsWith(root + QLatin1Char('/'));
}

}

qint64 ArchiveExtractor::defaultSizeLimit()
{
    return qint64(2) * 1024 * 1024 * 1024;
}

ArchiveExtractor::ArchiveExtractor(qint64 sizeLimit)
    : m_sizeLimit(sizeLimit)
{
}

// The constant false lets a caller record the error and leave in one return statement.
bool ArchiveExtractor::fail(Error error, const QString& text)
{
    m_error = error;
    m_errorText = text;
    return false;
}

bool ArchiveExtractor::fail(Error error, const QString& text, const SystemError& cause)
{
    m_systemError = cause;
    return fail(error, text + QStringLiteral(": ") + cause.words());
}

bool ArchiveExtractor::refuseEntry(EntryFault fault, const QString& name, const QString& text)
{
    m_entryFault = fault;
    m_entryName = name;
    return fail(Error::UnsafeEntry, text + QStringLiteral(": ") + name);
}

// Tests the name as a whole first, then each part between slashes. The first fault found wins, so
// "/../a" is reported as Absolute, not as DotPart.
ArchiveExtractor::EntryFault ArchiveExtractor::nameFault(const QString& name)
{
    if (name.isEmpty())
        return EntryFault::EmptyName;
    if (name.contains(QLatin1Char('\\')))
        return EntryFault::Backslash;
    if (name.contains(QChar(0)))
        return EntryFault::ZeroByte;
    if (name.startsWith(QLatin1Char('/')))
        return EntryFault::Absolute;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return EntryFault::DriveLetter;
    QString path = name;
    // A folder entry ends with one slash, which is no fault: "a/b/" gives the parts "a" and "b".
    // Only one is dropped, so "a//" still has an empty part and is refused.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty())
            return EntryFault::EmptyPart;
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return EntryFault::DotPart;
    }
    return EntryFault::None;
}

// Words only the faults that nameFault can return. The other entry faults get their text where
// they are found, and here fall to the empty string, as None does.
QString ArchiveExtractor::nameProblem(const QString& name)
{
    switch (nameFault(name)) {
    case EntryFault::EmptyName:
        return QStringLiteral("empty name");
    case EntryFault::Backslash:
        return QStringLiteral("backslash in name");
    case EntryFault::ZeroByte:
        return QStringLiteral("zero byte in name");
    case EntryFault::Absolute:
        return QStringLiteral("absolute name");
    case EntryFault::DriveLetter:
        return QStringLiteral("drive letter in name");
    case EntryFault::EmptyPart:
        return QStringLiteral("empty part in name");
    case EntryFault::DotPart:
        return QStringLiteral("\".\" or \"..\" in name");
    default:
        return QString();
    }
}

bool ArchiveExtractor::extract(const QString& archive, const QString& target)
{
    m_entries.clear();
    m_error = Error::None;
    m_errorText.clear();
    m_systemError = SystemError();
    m_entryFault = EntryFault::None;
    m_entryName.clear();

    const QFileInfo targetInfo(target);
    // The link test comes first because exists() and isDir() follow links: a dangling link would
    // seem absent, and a link to an empty folder would pass as a folder.
    if (targetInfo.isSymLink() || (targetInfo.exists() && !targetInfo.isDir()))
        return fail(Error::TargetExists, QStringLiteral("target is not a folder: ") + target);
    // Hidden and system entries count too, so a folder holding only a dot file is not taken for
    // empty.
    if (targetInfo.exists() && !QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return fail(Error::TargetExists, QStringLiteral("target folder is not empty: ") + target);

    const QString parent = targetInfo.absolutePath();
    if (!FolderTree::makePath(parent))
        return fail(Error::WriteFailed, QStringLiteral("cannot make folder ") + parent);
    SystemError why;
    if (FileFaults::fails(FileFaults::Step::CreateFolder, parent, &why))
        return fail(Error::WriteFailed, QStringLiteral("cannot make a staging folder in ") + parent, why);
    // Made beside the target because a rename cannot cross file systems.
    QTemporaryDir staging(parent + QStringLiteral("/.staging-") + targetInfo.fileName()
                          + QStringLiteral("-XXXXXX"));
    if (!staging.isValid()) {
        // errno is saved before the calls that build the message can overwrite it.
        const int number = errno;
        return fail(Error::WriteFailed, QStringLiteral("cannot make a staging folder in ") + parent,
                    SystemError(number, staging.errorString()));
    }
    // On success the folder lives on under the target's name, so automatic removal is off and the
    // failure branch below has to delete it.
    staging.setAutoRemove(false);
    // Resolved of links, because unpackAll compares this path with canonical ones; a link higher
    // up would otherwise make good entries look outside.
    const QString stagingPath = QFileInfo(staging.path()).canonicalFilePath();

    bool ok = unpackAll(archive, stagingPath);
    if (ok) {
        // QTemporaryDir creates its folder for the owner alone, so the mode is widened before the
        // folder becomes the target.
        QFile::setPermissions(stagingPath, kFolderMode);
        // rmdir takes only an empty folder. Should something have appeared in it since the check
        // above, it stays and the rename fails.
        if (targetInfo.exists())
            QDir().rmdir(targetInfo.absoluteFilePath());
        if (FileFaults::fails(FileFaults::Step::Rename, target, &why))
            ok = fail(Error::WriteFailed, QStringLiteral("cannot move the staging folder to ") + target, why);
        else if (std::rename(QFile::encodeName(stagingPath).constData(),
                             QFile::encodeName(targetInfo.absoluteFilePath()).constData()) != 0)
            ok = fail(Error::WriteFailed, QStringLiteral("cannot move the staging folder to ") + target, SystemError::last());
    }
    if (!ok) {
        // A failed rename comes after unpackAll has already stored the names, so they are taken
        // back here.
        m_entries.clear();
        FolderTree::remove(stagingPath);
    }
    return ok;
}

bool ArchiveExtractor::inspect(const QString& archive)
{
    m_entries.clear();
    m_error = Error::None;
    m_errorText.clear();
    m_entryFault = EntryFault::None;
    m_entryName.clear();
    return unpackAll(archive, QString());
}

bool ArchiveExtractor::checkEntries(QuaZip& zip, const QString& archive, QStringList& names)
{
    QSet<QString> seen;
    qint64 declared = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return fail(Error::NotAnArchive, QStringLiteral("unreadable entry in ") + archive);
        const EntryFault nameFaulty = nameFault(info.name);
        if (nameFaulty != EntryFault::None)
            return refuseEntry(nameFaulty, info.name, nameProblem(info.name));
        // The upper 16 bits hold the Unix mode. A mode of 0100644 masks to 0100000, a regular
        // file; a symbolic link's 0120777 masks to 0120000 and matches neither accepted type.
        const quint32 type = (info.externalAttr >> 16) & kTypeMask;
        const bool folder = info.name.endsWith(QLatin1Char('/'));
        // The type has to agree with the name as well: a folder mode without a trailing slash is
        // refused, and so is a file mode with one.
        if (type != 0 && type != (folder ? kFolder : kRegular))
            return refuseEntry(EntryFault::NotPlain, info.name, QStringLiteral("not a plain file or folder"));
        // Bit 0 of a zip entry's flags marks encryption.
        if (info.flags & 1)
            return refuseEntry(EntryFault::Encrypted, info.name, QStringLiteral("encrypted entry"));
        // A repeated file name would otherwise fail only at the NewOnly open in the second pass,
        // with part of the archive already written.
        if (seen.contains(info.name))
            return refuseEntry(EntryFault::NamedTwice, info.name, QStringLiteral("entry named twice"));
        // One entry counts for at most the cap plus one, which is enough to exceed it and keeps
        // the sum from overflowing on an absurd size. With a cap of 100, a declared 5000 counts as
        // 101 and is refused.
        declared += qint64(qMin<quint64>(info.uncompressedSize, quint64(m_sizeLimit) + 1));
        if (declared > m_sizeLimit)
            return fail(Error::TooLarge, QStringLiteral("archive unpacks to more than the cap: ") + archive);
        seen.insert(info.name);
        names.append(info.name);
    }
    // The loop ends alike at the last entry and on a damaged directory; only the zip error tells
    // them apart.
    if (zip.getZipError() != UNZ_OK)
        return fail(Error::NotAnArchive, QStringLiteral("damaged zip archive: ") + archive);
    return true;
}

bool ArchiveExtractor::unpackAll(const QString& archive, const QString& staging)
{
    QuaZip zip(archive);
    if (!QFileInfo(archive).isFile() || !zip.open(QuaZip::mdUnzip))
        return fail(Error::NotAnArchive, QStringLiteral("not a readable zip archive: ") + archive);

    // First pass: names and types, so that nothing is written for an archive
    // that holds one bad entry.
    QStringList names;
    if (!checkEntries(zip, archive, names))
        return false;
    const bool counting = staging.isEmpty();

    qint64 written = 0;
    int index = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        // Guards names.at() in case this pass meets more entries than the first one did.
        if (index >= names.size())
            return fail(Error::NotAnArchive, QStringLiteral("damaged zip archive: ") + archive);
        const QString name = names.at(index);
        // cleanPath drops the trailing slash of a folder entry, so whether an entry is a folder is
        // decided from the name, not from this path.
        const QString dest = counting ? QString() : QDir::cleanPath(staging + QLatin1Char('/') + name);
        if (!counting) {
            if (!isUnder(dest, staging))
                return refuseEntry(EntryFault::OutsideTarget, name, QStringLiteral("outside the target"));
            // Nothing on the way may be a link; the staging folder is new, so
            // only another process could have put one there.
            const QString parentPath = QFileInfo(dest).absolutePath();
            if (parentPath != staging) {
                if (!FolderTree::makePath(parentPath))
                    return fail(Error::WriteFailed, QStringLiteral("cannot make folder for ") + name);
                // The canonical path shows where the folder really lies once links are followed.
                // It is empty when the folder does not exist, which also ends in a refusal.
                if (!isUnder(QFileInfo(parentPath).canonicalFilePath(), staging)
                    && QFileInfo(parentPath).canonicalFilePath() != staging)
                    return refuseEntry(EntryFault::OutsideTarget, name, QStringLiteral("outside the target"));
            }
        }
        if (name.endsWith(QLatin1Char('/'))) {
            if (counting)
                continue;
            if (!FolderTree::makePath(dest))
                return fail(Error::WriteFailed, QStringLiteral("cannot make folder ") + name);
            QFile::setPermissions(dest, kFolderMode);
            continue;
        }

        // Reads the entry the archive currently stands on, so the archive must not move on before
        // this one is closed.
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly))
            return fail(Error::ReadFailed, QStringLiteral("cannot read entry ") + name);
        QFile out(dest);
        // What the system said of a failed write: a full disk is told as one.
        SystemError why;
        if (!counting) {
            if (FileFaults::fails(FileFaults::Step::CreateFile, dest, &why))
                return fail(Error::WriteFailed, QStringLiteral("cannot create ") + name, why);
            // NewOnly fails if anything already has this name, so no existing file is overwritten.
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                const int number = errno;
                return fail(Error::WriteFailed, QStringLiteral("cannot create ") + name, SystemError::ofFile(out, number));
            }
            out.setPermissions(kFileMode);
        }
        char buffer[1 << 16];
        for (;;) {
            const qint64 n = in.read(buffer, sizeof buffer);
            if (n < 0)
                return fail(Error::ReadFailed, QStringLiteral("cannot read entry ") + name);
            if (n == 0)
                break;
            // Declared sizes can lie: count what really comes out.
            written += n;
            // The total runs over all entries and is tested before the write, so bytes past the
            // cap never reach the disk. With a cap of 100000, pieces of 65536 and 34464 pass and
            // one more byte is refused.
            if (written > m_sizeLimit)
                return fail(Error::TooLarge, QStringLiteral("archive unpacks to more than the cap: ") + archive);
            if (!counting && FileFaults::fails(FileFaults::Step::Write, dest, &why))
                return fail(Error::WriteFailed, QStringLiteral("cannot write ") + name, why);
            if (!counting && !AtomicFile::writeAll(out, buffer, n, &why))
                return fail(Error::WriteFailed, QStringLiteral("cannot write ") + name, why);
        }
        // The check sum is compared on closing, so the error must be asked for afterwards; an
        // entry can read to its end and still be damaged.
        in.close();
        if (in.getZipError() != UNZ_OK)
            return fail(Error::ReadFailed, QStringLiteral("damaged entry ") + name);
        if (!counting) {
            // QFile buffers writes and close() returns nothing, so a disk that fills up on the
            // last bytes is noticed only through this flush.
            if (!out.flush()) {
                const int number = errno;
                return fail(Error::WriteFailed, QStringLiteral("cannot write ") + name, SystemError::ofFile(out, number));
            }
            out.close();
        }
    }
    // Also catches a second pass that ended early, with fewer entries than names.
    if (zip.getZipError() != UNZ_OK || index != names.size())
        return fail(Error::NotAnArchive, QStringLiteral("damaged zip archive: ") + archive);
    m_entries = names;
    return true;
}
