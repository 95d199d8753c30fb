#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "SystemError.h"

class QuaZip;

// Unpacks a zip archive that came from outside. Only plain files and folders
// are unpacked; the whole archive is refused when any entry has an absolute
// name, a drive letter, a backslash, an empty, "." or ".." part, is a
// symbolic link or other special file, is encrypted, or would lie outside
// the target; and when the unpacked bytes pass the size cap. Everything goes
// into a staging folder beside the target first, which takes the target's
// name only once every entry is out and checked; on a failure nothing of the
// archive is left behind. Unpacked files get mode 0644 and folders 0755,
// whatever the archive says.
//
//     ArchiveExtractor extractor;
//     if (!extractor.extract("update/v1.001.zip", "update/v1.001"))
//         qDebug() << extractor.errorText();
//     for (const QString& name : extractor.entries()) ...
class ArchiveExtractor
{
public:
    enum class Error {
        None,
        NotAnArchive,  // missing, empty, truncated or not a zip file
        UnsafeEntry,   // a name or an entry type that is refused
        TooLarge,      // over the size cap
        ReadFailed,    // an entry could not be read or failed its check sum
        WriteFailed,   // the staging folder or a file in it could not be made
        TargetExists   // the target is there and is not an empty folder
    };

    // Why an entry was refused (Error::UnsafeEntry), for a caller that
    // words it in its own language.
    enum class EntryFault {
        None,
        EmptyName,
        Backslash,
        ZeroByte,
        Absolute,
        DriveLetter,
        EmptyPart,
        DotPart,       // a "." or ".." part
        NotPlain,      // a link or other special file
        Encrypted,
        NamedTwice,
        OutsideTarget
    };

    static qint64 defaultSizeLimit();  // 2 GiB

    explicit ArchiveExtractor(qint64 sizeLimit = defaultSizeLimit());

    void setSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }
    qint64 sizeLimit() const { return m_sizeLimit; }

    // `target` must not exist, or be an empty folder. True when every entry
    // is unpacked under it.
    bool extract(const QString& archive, const QString& target);

    // The same checks as `extract`, every entry inflated and counted but
    // nothing written: whether `extract` would take the archive. For a
    // side that hands archives to an extractor elsewhere (a release).
    bool inspect(const QString& archive);

    // Entry names of the last successful run in archive order, relative,
    // with "/" as separator, folder entries ending with "/".
    QStringList entries() const { return m_entries; }
    Error error() const { return m_error; }
    // English, for the log: what was refused and why.
    QString errorText() const { return m_errorText; }
    // The system's failure behind Error::WriteFailed (ENOSPC: no room
    // left); number 0 for any other.
    SystemError systemError() const { return m_systemError; }

    // The refused entry of the last run and why; None when no entry was.
    EntryFault entryFault() const { return m_entryFault; }
    QString entryName() const { return m_entryName; }

    // The name check alone: empty when `name` is acceptable, otherwise why
    // it is not.
    static QString nameProblem(const QString& name);
    static EntryFault nameFault(const QString& name);

private:
    bool fail(Error error, const QString& text);
    bool fail(Error error, const QString& text, const SystemError& cause);
    bool refuseEntry(EntryFault fault, const QString& name, const QString& text);
    // Every entry's name, type and declared size; the archive is open.
    bool checkEntries(QuaZip& zip, const QString& archive, QStringList& names);
    // Inflates entries; `staging` empty: only counts what comes out.
    bool unpackAll(const QString& archive, const QString& staging);

    qint64 m_sizeLimit;
    QStringList m_entries;
    Error m_error = Error::None;
    QString m_errorText;
    SystemError m_systemError;
    EntryFault m_entryFault = EntryFault::None;
    QString m_entryName;
};
