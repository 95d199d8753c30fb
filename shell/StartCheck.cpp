/*
 * Finds out whether the settings file, the bank's folder and the bank file can be used, and words
 * each failure for the user. Folder texts are first made absolute and clean by resolvedFolder(),
 * so that they can be compared as plain strings. bankProblem() and restoreMayHelp() examine the
 * bank without checking where its folder lies; that is folderProblem()'s part, and usableFolder()
 * runs it before each examination. Nothing is stored between calls, so each answer reflects the
 * disk at that moment.
 */
#include "StartCheck.h"

#include "BankFileCheck.h"
#include "ConfigFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString bankFile(const QString& folder)
{
    return QDir(StartCheck::resolvedFolder(folder)).filePath(QStringLiteral("MedicalDB.db"));
}

// Both paths must be clean and without a trailing slash. The added slash keeps a sibling out:
// "/app/database" starts with "/app/data" but not with "/app/data/".
bool isInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}
}

QString StartCheck::resolvedFolder(const QString& dbPath)
{
    const QString path = dbPath.isEmpty() ? QStringLiteral("./data") : dbPath;
    // An absolute path stays as it is, a relative one is joined to the current folder. cleanPath()
    // then folds "..", so "./data/../x" ends as "x" beside "data" and fails isInside().
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString StartCheck::configProblem()
{
    const QFileInfo info(ConfigFile::fileName());
    if (!info.exists())
        return QStringLiteral("找不到配置文件“%1”。").arg(info.absoluteFilePath());
    if (!info.isFile())
        return QStringLiteral("配置文件“%1”不是普通文件。").arg(info.absoluteFilePath());
    if (!info.isReadable())
        return QStringLiteral("配置文件“%1”无法读取（没有读取权限）。").arg(info.absoluteFilePath());
    return QString();
}

QString StartCheck::folderProblem(const QString& dbPath)
{
    const QString folder = resolvedFolder(dbPath);
    const QString data = QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("data")));
    // Checked on the name first: a folder outside that does not exist yet
    // must be refused as well, not reported missing.
    if (!isInside(folder, data))
        return QStringLiteral("配置文件中的题库文件夹（Data/DBPath=%1）不在程序的 data 文件夹内，不能使用。").arg(dbPath);
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("题库文件夹“%1”不存在。").arg(folder);
    if (!info.isDir())
        return QStringLiteral("题库文件夹“%1”不是文件夹。").arg(folder);
    // Links are resolved on both sides, so a "data" folder that is itself a link still holds its
    // subjects. Both paths exist by now; canonicalFilePath() would give an empty text otherwise.
    const QString realData = QFileInfo(data).canonicalFilePath();
    if (!isInside(info.canonicalFilePath(), realData))
        return QStringLiteral("题库文件夹“%1”通过链接指向程序的 data 文件夹之外，不能使用。").arg(folder);
    return QString();
}

QString StartCheck::bankProblem(const QString& folder, const QByteArray& key)
{
    const QString file = bankFile(folder);
    const BankFileCheck::Problem problem = BankFileCheck::examine(file, key);
    if (problem == BankFileCheck::Fine)
        return QString();
    if (problem == BankFileCheck::Missing)
        return QStringLiteral("找不到题库文件“%1”。").arg(file);
    // With no key set the settings are named as the cause, not the bank file.
    if (problem == BankFileCheck::WrongKey && key.isEmpty())
        return QStringLiteral("配置文件“%1”中没有题库密码（Data/DBKey），无法打开题库文件“%2”。")
            .arg(ConfigFile::fileName(), file);
    return QStringLiteral("题库文件“%1”%2。").arg(file, BankFileCheck::describe(problem));
}

bool StartCheck::restoreMayHelp(const QString& folder, const QByteArray& key)
{
    // The restore puts back the backup: without one it has nothing to offer.
    if (!QFileInfo(QDir(resolvedFolder(folder)).filePath(QStringLiteral("BKMedicalDB.db"))).isFile())
        return false;
    switch (BankFileCheck::examine(bankFile(folder), key)) {
    case BankFileCheck::WrongKey:
        // Without a key the failure says nothing about the bank, and bankProblem() blames the
        // settings, so no restore is offered.
        return !key.isEmpty();
    // Nothing of a bank is left to read (a crash's empty file, or another
    // file in its place): the backup holds the records.
    case BankFileCheck::Damaged:
    case BankFileCheck::Empty:
    case BankFileCheck::NotADatabase:
        return true;
    default:
        return false;
    }
}

QString StartCheck::openFailure(const QString& folder, const QString& storeError)
{
    // One arg() call fills both places at once, so a "%2" within the path is not taken for a
    // marker. The store's text is cut to 300 characters.
    return QStringLiteral("题库文件“%1”无法打开（%2）。").arg(bankFile(folder), storeError.trimmed().left(300));
}

QString StartCheck::message(const QString& cause, bool chooserShown, bool downloadAgain)
{
    QString wayOut = chooserShown
        ? QStringLiteral("请在打开的科目窗口中重新选择科目，下载新的题库。")
        : QStringLiteral("请重新安装题库或修正配置文件后再启动程序。点击“确定”退出程序。");
    // Without a chooser `downloadAgain` has no effect, and the text of reinstalling and quitting
    // stands.
    if (chooserShown && downloadAgain)
        wayOut = QStringLiteral("点击“重新下载”从服务器重新下载本科目的题库（无法打开的文件保留在科目文件夹中），"
                                "同步过的做题记录可在下载后通过“数据同步”找回；"
                                "也可以在打开的科目窗口中选择其他科目。");
    return cause + QStringLiteral("\n\n") + wayOut;
}

QString StartCheck::subjectFolder(const QString& dbPath)
{
    const QString folder = resolvedFolder(dbPath);
    const QString data = QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("data")));
    // "data" itself gives an empty text, "data/x" its absolute path. Neither existence nor links
    // are checked here.
    return folder != data && isInside(folder, data) ? folder : QString();
}

QString StartCheck::usableFolder(const QByteArray& key)
{
    const QString program = QStringLiteral("./data");
    // The folder is checked first, so a bank reached through a link out of "data" is never
    // examined.
    if (folderProblem(program).isEmpty() && BankFileCheck::examine(bankFile(program), key) == BankFileCheck::Fine)
        return program;
    const QStringList names = QDir(QStringLiteral("data")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QString folder = QStringLiteral("data/") + name;
        if (folderProblem(folder).isEmpty() && BankFileCheck::examine(bankFile(folder), key) == BankFileCheck::Fine)
            return folder;
    }
    return QString();
}

QString StartCheck::insteadOfMissing(const QString& dbPath, const QByteArray& key)
{
    const QString folder = subjectFolder(dbPath);
    const QFileInfo info(folder);
    // A link whose target is gone fails exists() but is still a link: its entry is there, so no
    // other folder takes its place.
    if (folder.isEmpty() || info.exists() || info.isSymLink())
        return QString();
    return usableFolder(key);
}
