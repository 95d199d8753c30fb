#pragma once

#include <QString>

// The folder both programs live in and the file names of their executables.
// Every relative path of the programs resolves against this folder.
//
// A folder beside the executable with its own Config.ini is the program
// folder (portable use: the build tree, a copied folder). A program that was
// installed (its folder is not writable, or installed defaults lie at
// ../../share/kestrova from it) keeps the user's data in the user's own
// folder, $XDG_DATA_HOME/kestrova (default ~/.local/share/kestrova).
class ProgramFolder
{
public:
    // The program folder: see above. Before the application object exists,
    // the current folder.
    static QString path();
    // Absolute path of `name` inside the program folder.
    static QString filePath(const QString& name);

    // Folder of the running executable (the current folder before the
    // application object exists). The other program of the pair lies here.
    static QString executableFolder();
    // The program folder is the user's own folder, not the executable's.
    static bool isInstalled();
    // The installed defaults (Config.ini, data/) a user's folder is laid out
    // from.
    static QString installedDefaults();
    // $XDG_DATA_HOME/kestrova, or ~/.local/share/kestrova.
    static QString userFolder();

    // The decision behind path() for an executable in `executableFolder`.
    static QString resolve(const QString& executableFolder, const QString& userFolder);
    // Where the installed defaults lie for an executable in `executableFolder`.
    static QString defaultsFor(const QString& executableFolder);

    // Executable file name for this platform: "<base>.exe" on Windows, the
    // bare name elsewhere.
    static QString executableFileName(const QString& baseName);
    static QString mainProgramFileName();
    static QString updaterFileName();
};
