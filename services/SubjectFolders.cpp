/*
 * Decides which subject folders are in use and which may be deleted, and deletes one only after
 * both checks pass. Comparisons work on canonical paths, and relative ones such as "data" depend
 * on the working directory. The folder in use is judged from two sources, the open store and the
 * configured path, and each counts only if its bank can be opened.
 */
#include "SubjectFolders.h"

#include "BankFileCheck.h"
#include "ConfigFile.h"
#include "FolderTree.h"
#include "SqliteClass.h"
#include "StartCheck.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString SubjectFolders::canonical(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so the cleaned absolute path
    // stands in and a missing folder can still be compared.
    return resolved.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : resolved;
}

namespace {
QString configuredFolder()
{
    const QString configured = ConfigFile::value(QStringLiteral("Data/DBPath"));
    // An empty setting means the program's default folder.
    return configured.isEmpty() ? QStringLiteral("./data") : configured;
}
}

bool SubjectFolders::isConfigured(const QString& folder)
{
    return isInUse(folder, {configuredFolder()});
}

QString SubjectFolders::goOnWith()
{
    const QString next = StartCheck::usableFolder(ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8());
    // A failed write is only logged; the caller still gets the folder found.
    if (!ConfigFile::setValue(QStringLiteral("Data/DBPath"), next))
        qDebug() << "[Error:]" << "Data/DBPath could not be written";
    return next;
}

bool SubjectFolders::isInUse(SqliteClass& store, const QString& folder)
{
    const QString configured = configuredFolder();
    // The store's folder counts only while its password check succeeds. Otherwise the configured
    // folder decides, and its bank is examined on disk.
    if (isInUse(folder, {store.getDBPath()}) && store.checkDBPassword())
        return true;
    // A start that cannot open the subject's bank leaves the student in the
    // chooser: that subject must not be kept from being deleted.
    return isInUse(folder, {configured}) && !bankBroken(configured);
}

bool SubjectFolders::bankBroken(const QString& folder)
{
    const QString bank = QDir(folder).filePath(QStringLiteral("MedicalDB.db"));
    return BankFileCheck::examine(bank, ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8()) != BankFileCheck::Fine;
}

bool SubjectFolders::isInUse(const QString& folder, const QStringList& inUse)
{
    const QString target = canonical(folder);
    if (target.isEmpty())
        return false;
    for (const QString& path : inUse) {
        const QString used = canonical(path);
        if (used.isEmpty())
            continue;
        // The added "/" limits the match to real parents: "data/math" holds "data/math/x" but not
        // "data/math2".
        if (used == target || used.startsWith(target + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool SubjectFolders::isRemovable(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString data = canonical(QStringLiteral("data"));
    // The folder itself may be a link (then only the link goes): judge it by
    // its canonical parent and its own name.
    const QFileInfo info(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    // If "data/x" links to a folder elsewhere, its parent is still "data", so the link can be
    // removed. For "data" itself the parent lies outside, and the answer is false.
    const QString parent = canonical(info.absolutePath());
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return parent == data || parent.startsWith(data + QLatin1Char('/'));
}

bool SubjectFolders::remove(SqliteClass& store, const QString& folder)
{
    if (!isRemovable(folder)) {
        qDebug() << "[Error:]" << "not a subject folder, not removed:" << folder;
        return false;
    }
    // This check resolves the folder's own link, unlike isRemovable, so a link to the subject in
    // use is refused as well.
    if (isInUse(store, folder)) {
        qDebug() << "[Error:]" << "subject in use, not removed:" << folder;
        return false;
    }
    return FolderTree::remove(folder);
}
