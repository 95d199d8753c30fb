/*
 * Starts an executable either as a detached child or in place of the current process. Both ways
 * build an absolute path from the folder and file name, and give up with false if no file is
 * there.
 */
#include "ProgramLauncher.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

bool ProgramLauncher::startDetached(const QString& fileName, const QString& folder, qint64* pid)
{
    const QDir dir(folder.isEmpty() ? ProgramFolder::executableFolder() : folder);
    const QString program = QFileInfo(dir.absoluteFilePath(fileName)).absoluteFilePath();
    if (!QFileInfo(program).isFile())
        return false;
    return QProcess::startDetached(program, QStringList{QString()}, dir.absolutePath(), pid);
}

bool ProgramLauncher::replaceProcess(const QString& fileName, const QString& folder)
{
    const QDir dir(folder.isEmpty() ? ProgramFolder::executableFolder() : folder);
    const QString program = QFileInfo(dir.absoluteFilePath(fileName)).absoluteFilePath();
    if (!QFileInfo(program).isFile())
        return false;
    // Both byte arrays are named so that the pointers taken from them stay valid through execv().
    const QByteArray path = QFile::encodeName(program);
    const QByteArray start = QFile::encodeName(dir.absolutePath());
    // execv() keeps the working folder, so it is changed beforehand and put back if execv()
    // returns, which it does only on failure.
    const QString before = QDir::currentPath();
    if (::chdir(start.constData()) != 0)
        return false;
    char empty[] = "";
    char* const arguments[] = {const_cast<char*>(path.constData()), empty, nullptr};
    ::execv(path.constData(), arguments);
    QDir::setCurrent(before);
    return false;
}
