#include "BankStartCheck.h"

#include "BankLeftovers.h"
#include "ConfigFile.h"
#include "StartCheck.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

void BankStartCheck::finishInterrupted(const QString& dbPath)
{
    const QString path = dbPath.isEmpty() ? QStringLiteral("./data") : dbPath;
    if (StartCheck::folderProblem(path).isEmpty())
        BankLeftovers::sweep(StartCheck::resolvedFolder(path));
}

BankStartCheck::Verdict BankStartCheck::judge(const QString& dbPath, const QByteArray& key)
{
    Verdict verdict;
    const QString path = dbPath.isEmpty() ? QStringLiteral("./data") : dbPath;
    verdict.problem = StartCheck::folderProblem(path);
    const bool folderFine = verdict.problem.isEmpty();
    if (folderFine)
        verdict.problem = StartCheck::bankProblem(path, key);
    if (verdict.problem.isEmpty())
        return verdict;
    // Only a folder that passed its checks is given to the restore.
    const QString folder = StartCheck::resolvedFolder(path);
    if (folderFine && StartCheck::restoreMayHelp(path, key))
        verdict.restoreFolder = folder;
    const QFileInfo bank(QDir(folder).filePath(QStringLiteral("MedicalDB.db")));
    verdict.bankThere = folderFine && (bank.exists() || bank.isSymLink());
    return verdict;
}

QString BankStartCheck::folderToOpen(const QString& dbPath, const QByteArray& key)
{
    const QString instead = StartCheck::insteadOfMissing(dbPath, key);
    if (instead.isEmpty())
        return dbPath;
    qDebug() << "[Error:]" << "subject folder" << dbPath << "is gone, going on with" << instead;
    if (!ConfigFile::setValue(QStringLiteral("Data/DBPath"), instead))
        qDebug() << "[Error:]" << "Data/DBPath could not be written";
    return instead;
}
