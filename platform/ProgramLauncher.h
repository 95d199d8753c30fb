#pragma once

#include <QString>

// Starts the other program of the pair. The child is started detached, by
// its absolute path and with one empty argument, so that it outlives its
// starter (a child tied to the starter's pipes dies once the starter ends).
class ProgramLauncher
{
public:
    // `fileName` is looked up in `folder` (empty: the running executable's
    // folder), which is also the child's starting folder.
    // True once the process has started; `pid` receives its id.
    static bool startDetached(const QString& fileName, const QString& folder = QString(),
                              qint64* pid = nullptr);
    // The same start in place of this process, for a starter that would
    // end at once anyway: no fork, and the started program keeps the
    // process the user started. Returns only when it could not start
    // (false); nothing of this process is torn down before, so the caller
    // releases its locks first.
    static bool replaceProcess(const QString& fileName, const QString& folder = QString());
};
