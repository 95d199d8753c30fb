/*
 * Walks folder trees recursively, testing for a link before anything else at each entry so that
 * the walk stays inside the tree. Deletion carries on past a failure and reports it at the end,
 * while copying stops at the first one and leaves what it has already copied. Removal and folder
 * creation ask FileFaults before they touch the disk.
 */
#include "FolderTree.h"

#include "AtomicFile.h"
#include "FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// System makes Qt list broken links and special files too; an entry missed here would keep its
// folder from being empty, and rmdir would fail.
const QDir::Filters kAll = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

// Removes a link or a file (the link itself, never its target).
bool removeEntry(const QString& path)
{
    if (FileFaults::fails(FileFaults::Step::Remove, path))
        return false;
    return QFile::remove(path);
}

}

bool FolderTree::remove(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link looks missing; without the isSymLink() test it
    // would be left behind and reported as removed.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return removeEntry(path);
    if (!info.exists())
        return true;

    bool ok = true;
    const QFileInfoList entries = QDir(path).entryInfoList(kAll);
    for (const QFileInfo& entry : entries) {
        // The call stands before "&& ok" so that it still runs after an earlier entry has failed.
        if (entry.isSymLink() || !entry.isDir())
            ok = removeEntry(entry.absoluteFilePath()) && ok;
        else
            ok = remove(entry.absoluteFilePath()) && ok;
    }
    if (!ok || FileFaults::fails(FileFaults::Step::Remove, path))
        return false;
    return QDir().rmdir(info.absoluteFilePath());
}

bool FolderTree::makePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return true;
    // A dangling link also occupies the name, though exists() is false for it.
    if (info.exists() || info.isSymLink())
        return false;
    if (FileFaults::fails(FileFaults::Step::CreateFolder, path))
        return false;
    return QDir().mkpath(info.absoluteFilePath());
}

bool FolderTree::copy(const QString& source, const QString& target, bool overwrite, SystemError* error)
{
    auto refused = [error](const QString& reason) {
        if (error)
            *error = SystemError::text(reason);
        return false;
    };
    const QFileInfo from(source);
    const QFileInfo to(target);
    if (from.isSymLink() || !from.isDir() || to.isSymLink())
        return refused(QStringLiteral("not a folder or a link: ") + (to.isSymLink() ? target : source));
    // A target inside the source would copy itself without end.
    const QString sourcePath = from.canonicalFilePath() + QLatin1Char('/');
    // The closing slash on both paths limits the match to whole folder names: with source "/a/b",
    // target "/a/b/c" is refused but "/a/bc" is not. The source itself as target is refused too.
    const QString targetPath = QDir::cleanPath(to.absoluteFilePath()) + QLatin1Char('/');
    if (targetPath.startsWith(sourcePath))
        return refused(QStringLiteral("target inside the source: ") + target);
    if (!makePath(target))
        return refused(QStringLiteral("cannot make folder ") + target);

    const QFileInfoList entries = QDir(source).entryInfoList(kAll);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        const QString dest = QDir(target).filePath(entry.fileName());
        if (entry.isDir()) {
            if (!copy(entry.absoluteFilePath(), dest, overwrite, error))
                return false;
        } else if (entry.isFile()) {
            const QFileInfo existing(dest);
            if (existing.isDir() && !existing.isSymLink())
                return refused(QStringLiteral("a folder stands where a file goes: ") + dest);
            // The link test keeps a dangling link at the destination from counting as a free name
            // when overwrite is off.
            if ((existing.exists() || existing.isSymLink()) && !overwrite)
                continue;
            SystemError why;
            if (!AtomicFile::copy(entry.absoluteFilePath(), dest,
                                  entry.permissions() & AtomicFile::executableMode(), &why)) {
                if (error)
                    *error = why.about(dest);
                return false;
            }
        }
    }
    return true;
}
