/*
 * Screens the bank's folder before the program opens the bank there, answering with empty text
 * when nothing need be told. Both finishInterrupted and judge ask StartCheck::folderProblem first,
 * so neither the sweep nor the bank check runs in a folder that failed. finishInterrupted belongs
 * before judge, because its sweep may change the files that judge looks at.
 */
#include "BankStartCheck.h"

#include "BankLeftovers.h"
#include "ConfigFile.h"
#include "StartCheck.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

QString BankStartCheck::finishInterrupted(const QString& dbPath)
{
    const QString path = dbPath.isEmpty() ? QStringLiteral("./data") : dbPath;
    // Nothing is told here about a bad folder: judge meets the same problem and puts it in its
    // verdict.
    if (!StartCheck::folderProblem(path).isEmpty())
        return QString();
    const QString folder = StartCheck::resolvedFolder(path);
    RenameJournal::Outcome journal = RenameJournal::Outcome::Done;
    QString setAside;
    BankLeftovers::sweep(folder, &journal, &setAside);
    switch (journal) {
    case RenameJournal::Outcome::Done:
        break;
    case RenameJournal::Outcome::SetAside:
        // Set aside, it is told at this start only.
        return QStringLiteral("题库文件夹中有一份无法识别的中断操作记录，程序没有按它改动任何文件，已把它移到“%1”。"
                              "如发现题库有问题，可使用“数据还原”或“数据修复”。")
            .arg(QDir::toNativeSeparators(setAside));
    case RenameJournal::Outcome::Unfinished:
        return QStringLiteral("上次中断的操作（备份、还原、修复或下载科目）没有完成，文件夹“%1”中的文件都已保留，"
                              "下次启动时会再试。请检查该文件夹是否可以写入。")
            .arg(QDir::toNativeSeparators(folder));
    }
    return QString();
}

QString BankStartCheck::withNote(const QString& problem, const QString& note)
{
    return note.isEmpty() ? problem : problem + QStringLiteral("\n\n") + note;
}

BankStartCheck::Verdict BankStartCheck::judge(const QString& dbPath, const QByteArray& key)
{
    Verdict verdict;
    const QString path = dbPath.isEmpty() ? QStringLiteral("./data") : dbPath;
    verdict.problem = StartCheck::folderProblem(path);
    const bool folderFine = verdict.problem.isEmpty();
    if (folderFine)
        verdict.problem = StartCheck::bankProblem(path, key);
    // A folder problem gets past this line too, but restoreFolder and bankThere both need
    // folderFine and so keep their defaults.
    if (verdict.problem.isEmpty())
        return verdict;
    // Only a folder that passed its checks is given to the restore.
    const QString folder = StartCheck::resolvedFolder(path);
    if (folderFine && StartCheck::restoreMayHelp(path, key))
        verdict.restoreFolder = folder;
    const QFileInfo bank(QDir(folder).filePath(QStringLiteral("MedicalDB.db")));
    // exists() follows a link and is false when its target is gone; isSymLink() still counts such
    // a link as a bank in place.
    verdict.bankThere = folderFine && (bank.exists() || bank.isSymLink());
    return verdict;
}

QString BankStartCheck::folderToOpen(const QString& dbPath, const QByteArray& key)
{
    const QString instead = StartCheck::insteadOfMissing(dbPath, key);
    if (instead.isEmpty())
        return dbPath;
    qDebug() << "[Error:]" << "subject folder" << dbPath << "is gone, going on with" << instead;
    // A failed write is only logged: this start goes on with the substitute folder while the
    // setting keeps the old one.
    if (!ConfigFile::setValue(QStringLiteral("Data/DBPath"), instead))
        qDebug() << "[Error:]" << "Data/DBPath could not be written";
    return instead;
}
