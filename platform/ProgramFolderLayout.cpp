/*
 * Fills a user's folder from the installed defaults so that an interrupted run can be repeated.
 * prepare() passes the folders chosen by ProgramFolder to layOut(), which looks for Config.ini,
 * takes the lock, looks again, clears leftovers, then brings in data and finally Config.ini. That
 * order matters: Config.ini is the sign that ends later calls early, so nothing may be added after
 * it.
 */
#include "ProgramFolderLayout.h"

#include "AtomicFile.h"
#include "FolderTree.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder also needs the execute bit, or its owner could not reach the files in it.
const QFileDevice::Permissions kOwnerFolder = kOwnerOnly | QFileDevice::ExeOwner;

bool fail(QString* why, const QString& text)
{
    // Callers may pass null when they don't want the reason.
    if (why)
        *why = text;
    return false;
}

bool hasConfig(const QDir& folder)
{
    return QFileInfo(folder.filePath(QStringLiteral("Config.ini"))).isFile();
}

}

bool ProgramFolderLayout::layOut(const QString& folder, const QString& defaults, QString* why)
{
    const QDir dir(folder);
    if (hasConfig(dir))
        return true;
    // Must be read before makePath() creates the folder; one that was already there keeps its
    // permissions.
    const bool fresh = !QFileInfo::exists(folder);
    if (!FolderTree::makePath(folder))
        return fail(why, QStringLiteral("cannot make ") + folder);
    // It will hold the bank key and the user's records.
    if (fresh)
        QFile::setPermissions(folder, kOwnerFolder);

    // The lock file lies inside the folder, so the folder has to exist first. The lock's
    // destructor releases it on every return below.
    QLockFile lock(dir.filePath(QStringLiteral(".layout.lock")));
    lock.setStaleLockTime(0);  // only a lock whose process is gone is stale
    // Waits up to 60000 ms, one minute, for another start to finish.
    if (!lock.tryLock(60000))
        return fail(why, QStringLiteral("another start is laying out ") + folder);
    if (hasConfig(dir))
        return true;  // the other start finished it

    const QDir source(defaults);
    const QString sourceConfig = source.filePath(QStringLiteral("Config.ini"));
    // Checked before anything is cleared or copied, so missing defaults leave the folder's
    // contents alone.
    if (!QFileInfo(sourceConfig).isFile())
        return fail(why, QStringLiteral("no installed defaults in ") + defaults);

    // What a start cut short left: a half copied data folder and the
    // temporary of a Config.ini that never reached its rename.
    const QString staging = dir.filePath(QStringLiteral(".data.layout"));
    if (!FolderTree::remove(staging))
        return fail(why, QStringLiteral("cannot clear ") + staging);
    const QStringList parts = dir.entryList({AtomicFile::temporaryPrefix() + QLatin1Char('*')},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : parts)
        QFile::remove(dir.filePath(name));

    const QString data = dir.filePath(QStringLiteral("data"));
    const QString sourceData = source.filePath(QStringLiteral("data"));
    if (!QFileInfo::exists(data) && QFileInfo(sourceData).isDir()) {
        // The copy is made under the staging name and renamed within the same folder, so data
        // appears only once it is whole. Copying straight to data would let a half copy pass the
        // exists() test next time.
        if (!FolderTree::copy(sourceData, staging) || !QDir().rename(staging, data)) {
            FolderTree::remove(staging);
            return fail(why, QStringLiteral("cannot copy ") + sourceData);
        }
    }
    if (!AtomicFile::copy(sourceConfig, dir.filePath(QStringLiteral("Config.ini")), kOwnerOnly))
        return fail(why, QStringLiteral("cannot write the Config.ini of ") + folder);
    return true;
}

bool ProgramFolderLayout::prepare(QString* why)
{
    // Also true before the application object exists, so a call made that early lays out nothing.
    if (!ProgramFolder::isInstalled())
        return true;
    return layOut(ProgramFolder::path(), ProgramFolder::installedDefaults(), why);
}
