#include "BankBackup.h"

#include "AtomicFile.h"
#include "BankFileCheck.h"
#include "ConfigFile.h"
#include "FileFaults.h"
#include "PublicData.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SqliteClass.h"
#include "StoreLock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const char kPartSuffix[] = ".part";

void removeWithJournal(const QString& file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

} // namespace

QString BankBackup::bankFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("MedicalDB.db"));
}

QString BankBackup::backupFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("BKMedicalDB.db"));
}

QString BankBackup::scheduleFile(const QString& folder)
{
    return ReviewSchedule::fileBeside(bankFile(folder));
}

QString BankBackup::backupScheduleFile(const QString& folder)
{
    return ReviewSchedule::fileBeside(backupFile(folder));
}

bool BankBackup::carrySchedule(const QString& folder)
{
    const QString source = scheduleFile(folder);
    const QString target = backupScheduleFile(folder);
    if (!QFileInfo(source).isFile())
        return !QFileInfo::exists(target) || QFile::remove(target);
    if (ReviewBook::copyFile(source, target))
        return true;
    qWarning() << "[Error:]" << "review schedule not copied beside the backup:" << target;
    QFile::remove(target);
    return false;
}

bool BankBackup::renameOver(const QString& from, const QString& to)
{
    if (FileFaults::fails(FileFaults::Step::Rename, to))
        return false;
    // rename(2) replaces the target in one step.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool BankBackup::backup(const QString& folder, QString* error)
{
    const QString target = backupFile(folder);
    const QString part = target + QLatin1String(kPartSuffix);
    removeWithJournal(part);
    SqliteClass* store = SqliteClass::getInstance();
    if (FileFaults::fails(FileFaults::Step::Copy, part) || store->copyOpenDBTo(part) < 0) {
        if (error)
            *error = store->getErrorText();
        removeWithJournal(part);
        return false;
    }
    if (!renameOver(part, target)) {
        if (error)
            *error = QStringLiteral("[Error:]无法替换[%1]").arg(target);
        removeWithJournal(part);
        return false;
    }
    carrySchedule(folder);
    return true;
}

void BankBackup::reopen(const QString& folder)
{
    SqliteClass* store = SqliteClass::getInstance();
    if (store->openDB(folder, ConfigFile::value(QStringLiteral("Data/DBKey")), 0) != 2)
        qDebug() << store->getErrorText();
}

QString BankBackup::refusal(const QString& file)
{
    QString phrase;
    if (QFileInfo(file).isSymLink()) {
        phrase = QStringLiteral("是链接，不能用来还原");
    } else {
        const BankFileCheck::Problem problem = BankFileCheck::examine(file, ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8());
        if (problem != BankFileCheck::Fine)
            phrase = BankFileCheck::describe(problem);
        else if (!BankFileCheck::opensWithKey(file))
            phrase = BankFileCheck::describe(BankFileCheck::NotADatabase);
    }
    return phrase.isEmpty() ? QString() : QStringLiteral("备份文件%1。").arg(phrase);
}

bool BankBackup::restore(const QString& folder, QString* error)
{
    const QString source = backupFile(folder);
    const QString target = bankFile(folder);
    const QString part = target + QLatin1String(kPartSuffix);
    auto failed = [&](const QString& text) {
        qDebug() << "[Error:]" << "restore refused:" << text << source;
        if (error)
            *error = text;
        removeWithJournal(part);
        return false;
    };
    const QString refused = refusal(source);
    if (!refused.isEmpty())
        return failed(refused);
    removeWithJournal(part);
    // The copy is on disk before it can take the bank's name.
    const QFileDevice::Permissions mode = QFileInfo(source).permissions()
        & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
           | QFileDevice::ReadOther | QFileDevice::WriteOther);
    if (FileFaults::fails(FileFaults::Step::Copy, part) || !AtomicFile::copy(source, part, mode)
        || !refusal(part).isEmpty())
        return failed(QStringLiteral("无法复制备份文件。"));

    SqliteClass* store = SqliteClass::getInstance();
    // No other thread runs a statement between the close and the reopening.
    StoreLock lock(store->mutex());
    // The schedule is opened again (and pruned) on the restored bank.
    ReviewBook::release();
    store->closeDB();
    if (!renameOver(part, target)) {
        reopen(folder);
        return failed(QStringLiteral("无法替换题库文件。"));
    }
    AtomicFile::syncFolder(folder);
    // A journal left beside the old file must never be played onto the new one.
    QFile::remove(target + QStringLiteral("-journal"));
    const QString schedule = backupScheduleFile(folder);
    if (QFileInfo(schedule).isFile()) {
        if (AtomicFile::copy(schedule, scheduleFile(folder)))
            QFile::remove(scheduleFile(folder) + QStringLiteral("-journal"));
        else
            qWarning() << "[Error:]" << "review schedule not restored; the current one is kept";
    }
    reopen(folder);
    return true;
}

void BankBackup::reloadPublicData()
{
    SqliteClass* store = SqliteClass::getInstance();
    PublicData* data = PublicData::getPublicData();
    QString value;
    QString memo;
    data->keMu.clear();
    if (store->selectSysConfig(QStringLiteral("sysKeMu"), value, memo) == 0)
        data->keMu = value;
    value.clear();
    if (store->selectSysConfig(QStringLiteral("sysDataSynchronization"), value, memo) == 0)
        data->dataSynchronization = value;
}
