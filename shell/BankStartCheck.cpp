#include "BankStartCheck.h"

#include "StartCheck.h"

#include <QDir>
#include <QFileInfo>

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
