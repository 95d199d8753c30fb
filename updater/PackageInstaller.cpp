#include "PackageInstaller.h"

#include "AtomicFile.h"
#include "FolderTree.h"
#include "ProgramFolder.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

PackageInstaller::PackageInstaller(const QString& stagingFolder, const QString& programFolder)
    : m_staging(stagingFolder), m_program(programFolder)
{
}

bool PackageInstaller::isProtected(const QString& entry)
{
    const QString name = entry.section(QLatin1Char('/'), -1);
    return entry.contains(QLatin1String("Config.ini")) || name == QLatin1String("MedicalDB.db")
        || name == QLatin1String("BKMedicalDB.db");
}

QString PackageInstaller::targetOf(const QString& entry, QString& subFolder)
{
    QStringList parts = entry.split(QLatin1Char('/'));
    if (entry.endsWith(QLatin1Char('/'))) {
        for (int i = parts.size() - 1; i >= 0; --i) {
            if (!parts.at(i).isEmpty() && parts.at(i) != QLatin1String("update")) {
                subFolder = parts.at(i);
                break;
            }
        }
        return QString();
    }
    const QString name = parts.takeLast();
    if (!subFolder.isEmpty() && parts.contains(subFolder))
        return subFolder + QLatin1Char('/') + name;
    return name;
}

bool PackageInstaller::install(const QStringList& entries)
{
    bool complete = true;
    QString subFolder;
    const QDir program(m_program);
    const QStringList executables{ProgramFolder::mainProgramFileName(), ProgramFolder::updaterFileName()};
    for (const QString& entry : entries) {
        qDebug() << QStringLiteral("[UpdateTarnelDialog]:down_zip-files[OK]:%1").arg(entry);
        if (isProtected(entry)) {
            qDebug() << "skipped, never installed:" << entry;
            continue;
        }
        const QString target = targetOf(entry, subFolder);
        if (target.isEmpty()) {
            const QString folder = program.filePath(subFolder);
            qDebug() << "temppath:" << folder;
            if (!subFolder.isEmpty() && !FolderTree::makePath(folder)) {
                qDebug() << "[UpdateTarnelDialog]:[ERROR]:CreateDir:" << folder;
                complete = false;
            }
            continue;
        }
        const QString source = QDir(m_staging).filePath(entry);
        const QString dest = program.filePath(target);
        const QFileDevice::Permissions mode = executables.contains(target)
            ? AtomicFile::executableMode() : AtomicFile::regularMode();
        if (!FolderTree::makePath(QFileInfo(dest).absolutePath()) || !AtomicFile::copy(source, dest, mode)) {
            qDebug() << QStringLiteral("[UpdateTarnelDialog]:[ERROR]:[%1]->\n\t[%2]").arg(entry, dest);
            complete = false;
        }
    }
    return complete;
}
