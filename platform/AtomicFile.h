#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include "SystemError.h"

// Replaces a file in one step: the new content goes into a temporary file in
// the target's own folder, is flushed to disk, and then takes the target's
// name by a rename. A reader (or a power cut) sees the old file or the new
// one, never a mixture. A replaced file keeps its mode; a new one gets
// `newMode`. A target that is a symbolic link is replaced by a plain file;
// the file it pointed to is left alone.
class AtomicFile
{
public:
    static QFileDevice::Permissions regularMode();     // 0644
    static QFileDevice::Permissions executableMode();  // 0755

    // On failure `error`, when given, holds the system's error number for
    // it (ENOSPC: no room left), with its words for the log.
    static bool write(const QString& target, const QByteArray& data,
                      QFileDevice::Permissions newMode = regularMode(), SystemError* error = nullptr);
    // Streams `source` into place; `source` must be a plain file.
    static bool copy(const QString& source, const QString& target,
                     QFileDevice::Permissions newMode = regularMode(), SystemError* error = nullptr);

    // Writes all of `data` to `out`. A write cut short (the disk filled
    // up part way) is tried again for the rest, so that the system's
    // refusal reaches `out.errorString()` and, when given, `error`.
    static bool writeAll(QFileDevice& out, const char* data, qint64 size, SystemError* error = nullptr);

    // Flushes a folder's entries (a rename done in it) to disk.
    static void syncFolder(const QString& folder);

    // Prefix of the temporary names, so leftovers of an interrupted
    // replacement can be recognised and removed.
    static QString temporaryPrefix();
};
