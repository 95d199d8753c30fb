#pragma once

#include <QString>

#include <memory>

class QLockFile;

// What an update run does in the program folder outside any package: the
// lock that keeps one updater per folder, the leftovers of an interrupted
// run, and the hand-back that starts the main program. Used by the run
// without a window and by the window's run alike.
class UpdaterFolder
{
public:
    static QString lockFileName();    // "UpdateTarnel.lock"
    static QString workFolderName();  // "update"

    // The folder's updater lock, or null when another updater holds it.
    static std::unique_ptr<QLockFile> takeLock(const QString& root);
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
