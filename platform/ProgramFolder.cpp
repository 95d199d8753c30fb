/*
 * Works out, from the state of the disk, which folder the program keeps its files in. path() hands
 * the executable's folder and the user's folder to resolve(), which makes the choice, and
 * filePath() and isInstalled() build on its answer. Nothing is cached: each call probes the disk
 * again, so a Config.ini that appears or goes can change the result within one run.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ProgramFolder::path()
{
    if (!QCoreApplication::instance())
        return QDir::currentPath();
    return resolve(executableFolder(), userFolder());
}

QString ProgramFolder::filePath(const QString& name)
{
    return QDir(path()).absoluteFilePath(name);
}

QString ProgramFolder::executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

bool ProgramFolder::isInstalled()
{
    // resolve() returns one of its two arguments unchanged, so comparing the strings is enough
    // here.
    return QCoreApplication::instance() && path() != executableFolder();
}

QString ProgramFolder::installedDefaults()
{
    return defaultsFor(executableFolder());
}

QString ProgramFolder::userFolder()
{
    // XDG: a relative XDG_DATA_HOME is not to be trusted, so it is ignored.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/kestrova"));
}

QString ProgramFolder::defaultsFor(const QString& executableFolder)
{
    // Two levels up, then down into share: /usr/lib/kestrova gives /usr/share/kestrova.
    // cleanPath() works on the text alone, so nothing has to exist yet.
    return QDir::cleanPath(executableFolder + QStringLiteral("/../../share/kestrova"));
}

QString ProgramFolder::resolve(const QString& executableFolder, const QString& userFolder)
{
    const QFileInfo folder(executableFolder);
    const bool writable = folder.isWritable();
    // Tested before the installed defaults, so a writable folder with its own Config.ini wins even
    // when defaults exist too.
    if (writable && QFileInfo(QDir(executableFolder).filePath(QStringLiteral("Config.ini"))).isFile())
        return executableFolder;
    // A build tree not laid out yet stays where it is; only an installed
    // program moves to the user's folder.
    if (!writable || QFileInfo(QDir(defaultsFor(executableFolder)).filePath(QStringLiteral("Config.ini"))).isFile())
        return userFolder;
    return executableFolder;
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
