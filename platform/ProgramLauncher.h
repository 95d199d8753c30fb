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
};
