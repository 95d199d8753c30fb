#pragma once

#include <QString>

// The folder both programs live in and the file names of their executables.
// Every relative path of the programs resolves against this folder.
class ProgramFolder
{
public:
    // Folder of the running executable (the current folder before the
    // application object exists).
    static QString path();
    // Absolute path of `name` inside the program folder.
    static QString filePath(const QString& name);

    // Executable file name for this platform: "<base>.exe" on Windows, the
    // bare name elsewhere.
    static QString executableFileName(const QString& baseName);
    static QString mainProgramFileName();
    static QString updaterFileName();
};
