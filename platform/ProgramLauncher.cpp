#include "ProgramLauncher.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

bool ProgramLauncher::startDetached(const QString& fileName, const QString& folder, qint64* pid)
{
    const QDir dir(folder.isEmpty() ? ProgramFolder::executableFolder() : folder);
    const QString program = QFileInfo(dir.absoluteFilePath(fileName)).absoluteFilePath();
    if (!QFileInfo(program).isFile())
        return false;
    return QProcess::startDetached(program, QStringList{QString()}, dir.absolutePath(), pid);
}
