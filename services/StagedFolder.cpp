#include "StagedFolder.h"

#include "FileFaults.h"
#include "FolderTree.h"
#include "RenameJournal.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const QDir::Filters kAll = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

bool renamePath(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The work folders inside a target that exists.
const char kStaging[] = ".kestrova-staging";
const char kAside[] = ".kestrova-previous";

} // namespace

StagedFolder::StagedFolder(const QString& target)
    : m_target(QDir::cleanPath(target))
{
}

StagedFolder::~StagedFolder()
{
    if (!m_staging.isEmpty() && !FolderTree::remove(m_staging))
        qDebug() << "[Error:]" << "staging folder not removed:" << m_staging;
    if (!m_aside.isEmpty() && !FolderTree::remove(m_aside))
        qDebug() << "[Error:]" << "old files not removed:" << m_aside;
}

bool StagedFolder::prepare()
{
    m_moves.clear();
    const QFileInfo target(m_target);
    if (present(m_target)) {
        // Inside the target, so that every rename stays on its file system
        // (the target may be a mount or on another disk than its parent).
        if (target.isSymLink() || !target.isDir())
            return false;
        // An earlier install killed between its renames is finished first:
        // its work folders, emptied here, may hold the only copy of an entry.
        if (!RenameJournal::finish(m_target))
            return false;
        m_staging = QDir(m_target).filePath(QLatin1String(kStaging));
        m_aside = QDir(m_target).filePath(QLatin1String(kAside));
    } else {
        m_staging = QDir(target.path()).filePath(QLatin1Char('.') + target.fileName() + QLatin1String(".staging"));
        m_aside.clear();
    }
    return FolderTree::remove(m_staging) && (m_aside.isEmpty() || FolderTree::remove(m_aside))
        && FolderTree::makePath(target.path()) && FolderTree::makePath(m_staging);
}

bool StagedFolder::keepExistingFiles()
{
    const QFileInfoList staged = QDir(m_staging).entryInfoList(kAll);
    for (const QFileInfo& entry : staged) {
        const QFileInfo old(QDir(m_target).filePath(entry.fileName()));
        if (!entry.isDir() || entry.isSymLink() || !old.exists() || !old.isDir())
            continue;
        if (!FolderTree::copy(old.filePath(), entry.filePath(), false))
            return false;
    }
    return true;
}

bool StagedFolder::move(const QString& from, const QString& to)
{
    if (FileFaults::fails(FileFaults::Step::Rename, to) || !renamePath(from, to)) {
        qDebug() << "[Error:]" << "cannot move" << from << "to" << to;
        return false;
    }
    m_moves.append({from, to});
    return true;
}

void StagedFolder::undo()
{
    while (!m_moves.isEmpty()) {
        const QPair<QString, QString> done = m_moves.takeLast();
        if (!renamePath(done.second, done.first))
            qDebug() << "[Error:]" << "cannot move back" << done.second << "to" << done.first;
    }
}

bool StagedFolder::commit(const QMap<QString, QString>& keptAside, const QList<QPair<QString, QString>>& thenMoved)
{
    QList<QPair<QString, QString>> moves;
    if (m_aside.isEmpty()) {
        moves.append({m_staging, m_target});
    } else {
        if (!FolderTree::makePath(m_aside))
            return false;
        const QStringList names = QDir(m_staging).entryList(kAll, QDir::Name);
        // A package's own entry of these names would move the work folders.
        if (names.contains(QLatin1String(kStaging)) || names.contains(QLatin1String(kAside))
            || names.contains(QFileInfo(RenameJournal::fileName(m_target)).fileName()))
            return false;
        for (const QString& name : names) {
            const QString inPlace = QDir(m_target).filePath(name);
            if (present(inPlace))
                moves.append({inPlace, keptAside.value(name, QDir(m_aside).filePath(name))});
            moves.append({QDir(m_staging).filePath(name), inPlace});
        }
    }
    for (const auto& move : thenMoved) {
        if (present(move.first))
            moves.append(move);
    }
    // Between two renames an entry can be only in a work folder, which the
    // next start would remove: the renames are noted before the first.
    RenameJournal journal(m_target);
    const bool noted = !m_aside.isEmpty();
    if (noted) {
        // Both absolute: QDir gives a relative path back unchanged.
        const QDir target(QFileInfo(m_target).absoluteFilePath());
        auto inTarget = [&target](const QString& path) { return target.relativeFilePath(QFileInfo(path).absoluteFilePath()); };
        for (const auto& move : qAsConst(moves))
            journal.rename(inTarget(move.first), inTarget(move.second));
        if (!journal.begin())
            return false;
    }
    for (const auto& step : qAsConst(moves)) {
        if (!move(step.first, step.second)) {
            undo();
            if (noted)
                journal.end();
            return false;
        }
    }
    if (noted)
        journal.end();
    m_moves.clear();
    return true;
}
