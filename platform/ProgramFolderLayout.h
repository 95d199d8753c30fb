#pragma once

#include <QString>

// Lays out a user's program folder from the installed defaults: the data
// folder (the sample bank) and Config.ini, owner-only. Config.ini comes
// last and marks a finished layout, so a start that was cut short is
// finished by the next one; a data folder already there is never replaced.
// One start at a time lays out, under a lock file in the folder.
class ProgramFolderLayout
{
public:
    // True when `folder` has its Config.ini, now or already before.
    static bool layOut(const QString& folder, const QString& defaults, QString* why = nullptr);

    // For the running program: lays out ProgramFolder::path() when the
    // program is installed; nothing to do (true) in portable use.
    static bool prepare(QString* why = nullptr);
};
