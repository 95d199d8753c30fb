#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramFolder::path()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString ProgramFolder::filePath(const QString& name)
{
    return QDir(path()).absoluteFilePath(name);
}

QString ProgramFolder::executableFileName(const QString& baseName)
{
#ifdef Q_OS_WIN
    return baseName + QStringLiteral(".exe");
#else
    return baseName;
#endif
}

QString ProgramFolder::mainProgramFileName()
{
    return executableFileName(QStringLiteral("Kestrova"));
}

QString ProgramFolder::updaterFileName()
{
    return executableFileName(QStringLiteral("UpdateTarnel"));
}
