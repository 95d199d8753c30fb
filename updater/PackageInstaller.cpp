/*
 * Copies the unpacked files of a package into the program folder in two passes. The first judges
 * the whole entry list and may refuse it; the second walks the entries in order, makes folders and
 * copies files. A single failure turns the result false but does not stop the loop.
 */
#include "PackageInstaller.h"

#include "AtomicFile.h"
#include "FolderTree.h"
#include "ProgramFolder.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {
const char* faultName(PackageContents::Fault fault)
{
    switch (fault) {
    case PackageContents::Fault::StudentFile:
        return "a file the program writes for the student";
    case PackageContents::Fault::Bank:
        return "a bank";
    case PackageContents::Fault::Misplaced:
        return "a file that would land elsewhere";
    default:
        return "";
    }
}
} // namespace

PackageInstaller::PackageInstaller(const QString& stagingFolder, const QString& programFolder)
    : m_staging(stagingFolder), m_program(programFolder)
{
}

bool PackageInstaller::install(const QStringList& entries)
{
    // Before anything is written: a refused package leaves the folder as
    // it was.
    m_refused = !m_contents.check(entries);
    if (m_refused) {
        qDebug() << "package refused, nothing installed:" << m_contents.entry() << "is"
                 << faultName(m_contents.fault()) << m_contents.target();
        return false;
    }
    bool complete = true;
    // Declared outside the loop so that what targetOf leaves in it carries over to the next entry;
    // the entries must therefore keep their given order.
    QString subFolder;
    const QDir program(m_program);
    const QStringList executables{ProgramFolder::mainProgramFileName(), ProgramFolder::updaterFileName()};
    for (const QString& entry : entries) {
        qDebug() << QStringLiteral("[UpdateTarnelDialog]:down_zip-files[OK]:%1").arg(entry);
        if (PackageContents::isNeverInstalled(entry)) {
            qDebug() << "skipped, never installed:" << entry;
            continue;
        }
        const QString target = PackageContents::targetOf(entry, subFolder);
        // An empty target means there is no file to copy: only the folder named by subFolder, if
        // one is set, has to exist.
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
        // The whole relative target is compared, so a file of the same name inside a subfolder
        // gets the regular mode.
        const QFileDevice::Permissions mode = executables.contains(target)
            ? AtomicFile::executableMode() : AtomicFile::regularMode();
        // The parent folder may have no entry of its own, so it is made before the copy.
        if (!FolderTree::makePath(QFileInfo(dest).absolutePath()) || !AtomicFile::copy(source, dest, mode)) {
            qDebug() << QStringLiteral("[UpdateTarnelDialog]:[ERROR]:[%1]->\n\t[%2]").arg(entry, dest);
            complete = false;
        }
    }
    return complete;
}
