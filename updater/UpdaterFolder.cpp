#include "UpdaterFolder.h"

#include "AtomicFile.h"
#include "ConfigFile.h"
#include "FileFaults.h"
#include "FolderTree.h"
#include "ProgramFolder.h"
#include "ProgramLauncher.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>

#include <cerrno>

namespace {
// Read by the program's start (StartUpStep).
const char kHandedOverMark[] = "KESTROVA_HANDED_OVER";
}

QString UpdaterFolder::lockFileName()
{
    return QStringLiteral("UpdateTarnel.lock");
}

QString UpdaterFolder::workFolderName()
{
    return QStringLiteral("update");
}

std::unique_ptr<QLockFile> UpdaterFolder::takeLock(const QString& root, LockState* state, SystemError* why)
{
    const QString path = QDir(root).filePath(lockFileName());
    LockState taken = LockState::Taken;
    SystemError reason;
    std::unique_ptr<QLockFile> lock(new QLockFile(path));
    // An update may take longer than any age limit: only a lock whose
    // process is gone counts as left over.
    lock->setStaleLockTime(0);
    if (FileFaults::fails(FileFaults::Step::CreateFile, path, &reason)) {
        taken = failedLock(QLockFile::UnknownError);
    } else {
        errno = 0;
        if (!lock->tryLock(0)) {
            const int number = errno;
            taken = failedLock(lock->error());
            reason = SystemError(number);
            // The lock file's own calls may have lost the number on the way
            // (its write failed, then it was closed and removed): a disk
            // with no byte left is no room whatever it says.
            const QStorageInfo disk(root);
            if (taken == LockState::NotWritable && !noRoom(reason) && disk.isValid() && disk.bytesAvailable() == 0)
                reason = SystemError(ENOSPC);
        }
    }
    if (state)
        *state = taken;
    if (why)
        *why = reason;
    switch (taken) {
    case LockState::Taken:
        return lock;
    case LockState::HeldByAnother:
        qDebug() << "another UpdateTarnel is running, this one ends";
        break;
    case LockState::NotWritable:
        qDebug() << "updater lock cannot be written, no update in this start:" << path << reason.words();
        break;
    }
    return nullptr;
}

UpdaterFolder::LockState UpdaterFolder::failedLock(QLockFile::LockError error)
{
    return error == QLockFile::LockFailedError ? LockState::HeldByAnother : LockState::NotWritable;
}

bool UpdaterFolder::noRoom(const SystemError& why)
{
    return why.number() == ENOSPC || why.number() == EDQUOT;
}

void UpdaterFolder::clearLeftovers(const QString& root)
{
    // What an interrupted run left: its work folder and the temporaries of
    // a replacement that never reached its rename.
    const QString work = QDir(root).filePath(workFolderName());
    if (QFileInfo::exists(work) || QFileInfo(work).isSymLink()) {
        if (!FolderTree::remove(work))
            qDebug() << "work folder left over and not removed:" << work;
    }
    // A package puts files at the top of the program folder or one folder
    // down, so that is where its temporaries can be; links are not entered.
    QStringList folders{root};
    const QDir dir(root);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        folders << dir.filePath(name);
    for (const QString& folder : qAsConst(folders)) {
        const QDir inside(folder);
        const QStringList temporaries = inside.entryList({AtomicFile::temporaryPrefix() + QLatin1Char('*')},
                                                         QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : temporaries)
            QFile::remove(inside.filePath(name));
    }
    if (!FolderTree::makePath(work))
        qDebug() << "work folder cannot be made:" << work;
}

bool UpdaterFolder::handBack(const QString& root, const QString& programFiles, bool inPlace)
{
    FolderTree::remove(QDir(root).filePath(workFolderName()));
    QDir::setCurrent(root);
    const QString name = ProgramFolder::mainProgramFileName();
    const QString folder = programFiles.isEmpty() ? root : programFiles;
    // The program knows it follows the updater by this mark, which it
    // reads once; AppModel/model = 1 says the same to a program started
    // later. Writing the file means a flush to the disk: a start that
    // installed nothing goes on by the mark alone.
    qputenv(kHandedOverMark, "1");
    if (inPlace) {
        qDebug() << name << "in this process's place";
        if (ProgramLauncher::replaceProcess(name, folder))
            return true;
    }
    ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("1"));
    const bool started = ProgramLauncher::startDetached(name, folder);
    if (started)
        qDebug() << name;
    else
        qDebug() << "start error1";
    return started;
}
