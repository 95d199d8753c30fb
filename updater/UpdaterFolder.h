#pragma once

#include "SystemError.h"

#include <QLockFile>
#include <QString>

#include <memory>

// What an update run does in the program folder outside any package: the
// lock that keeps one updater per folder, the leftovers of an interrupted
// run, and the hand-back that starts the main program. Used by the run
// without a window and by the window's run alike.
class UpdaterFolder
{
public:
    static QString lockFileName();    // "UpdateTarnel.lock"
    static QString workFolderName();  // "update"

    enum class LockState {
        Taken,
        HeldByAnother,  // another updater runs in this folder
        NotWritable     // the lock file cannot be written (a full disk)
    };
    // The folder's updater lock, or null: held by another updater, or not
    // writable, with the system's reason in `why` (ENOSPC: no room left).
    static std::unique_ptr<QLockFile> takeLock(const QString& root, LockState* state = nullptr,
                                               SystemError* why = nullptr);
    // Only a lock that another process holds is another updater; whatever
    // else kept it from being written is no reason to keep the program
    // from starting.
    static LockState failedLock(QLockFile::LockError error);
    // A failure for want of room on the disk (ENOSPC, EDQUOT).
    static bool noRoom(const SystemError& why);
    // Removes the work folder and the temporaries of a replacement that
    // never reached its rename, then makes the work folder afresh.
    static void clearLeftovers(const QString& root);
    // Removes the work folder and starts the main program from
    // `programFiles` (the program folder when empty) with the hand-back
    // mark in its environment. `inPlace`: in this process's place
    // (ProgramLauncher::replaceProcess), returning only when that failed;
    // otherwise, and when that fails, AppModel/model = 1 is written and the
    // program started detached.
    static bool handBack(const QString& root, const QString& programFiles, bool inPlace = false);
};
