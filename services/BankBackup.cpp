#include "BankBackup.h"

#include "AtomicFile.h"
#include "BankFileCheck.h"
#include "BankQuickCheck.h"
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

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

const char kPartSuffix[] = ".part";
const char kBeforeRestoreSuffix[] = ".before-restore";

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

bool BankBackup::carrySchedule(SqliteClass& store, const QString& folder)
{
    const QString source = scheduleFile(folder);
    const QString target = backupScheduleFile(folder);
    if (!QFileInfo(source).isFile())
        return !QFileInfo::exists(target) || QFile::remove(target);
    if (store.reviewBook().copyFile(source, target))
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

bool BankBackup::backup(SqliteClass& store, const QString& folder, QString* error)
{
    const QString target = backupFile(folder);
    const QString part = target + QLatin1String(kPartSuffix);
    removeWithJournal(part);
    QString copyError;
    bool copied = false;
    if (FileFaults::fails(FileFaults::Step::Copy, part))
        copyError = QStringLiteral("无法复制到[%1]").arg(part);
    else
        copied = store.copyOpenDBTo(part, &copyError) == 0;
    if (!copied) {
        if (error)
            *error = copyError;
        removeWithJournal(part);
        return false;
    }
    if (!renameOver(part, target)) {
        if (error)
            *error = QStringLiteral("无法替换[%1]").arg(target);
        removeWithJournal(part);
        return false;
    }
    carrySchedule(store, folder);
    noteOrigin(folder, Origin::Backup);
    return true;
}

namespace {

QString originFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("BKMedicalDB.origin"));
}

} // namespace

void BankBackup::noteOrigin(const QString& folder, Origin origin)
{
    // Only what the backup dialog says of the copy depends on it.
    QFile file(originFile(folder));
    const QByteArray text = origin == Origin::Repair ? "repair\n" : origin == Origin::Backup ? "backup\n" : "";
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qDebug() << "[Error:]" << "backup origin not noted:" << file.fileName() << file.errorString();
}

BankBackup::Origin BankBackup::origin(const QString& folder)
{
    QFile file(originFile(folder));
    if (!file.open(QIODevice::ReadOnly))
        return Origin::Unknown;
    const QByteArray text = file.read(16).trimmed();
    return text == "repair" ? Origin::Repair : text == "backup" ? Origin::Backup : Origin::Unknown;
}

bool BankBackup::reopen(SqliteClass& store, const QString& folder, QString* why)
{
    QString reason;
    if (FileFaults::fails(FileFaults::Step::Open, bankFile(folder)))
        reason = QStringLiteral("打开[%1]数据库失败.").arg(folder);
    else if (store.openDB(folder, ConfigFile::value(QStringLiteral("Data/DBKey")), 0, &reason) == 2)
        return true;
    qDebug() << "[Error:]" << "bank not opened:" << reason;
    if (why)
        *why = reason;
    return false;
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

bool BankBackup::restore(SqliteClass& store, const QString& folder, QString* error, QString* note)
{
    const QString source = backupFile(folder);
    const QString target = bankFile(folder);
    const QString part = target + QLatin1String(kPartSuffix);
    const QString schedulePart = scheduleFile(folder) + QLatin1String(kPartSuffix);
    auto failed = [&](const QString& text) {
        qDebug() << "[Error:]" << "restore refused:" << text << source;
        if (error)
            *error = text;
        removeWithJournal(part);
        QFile::remove(schedulePart);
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
    // A damaged page opens with the key like a whole one: the engine's look
    // over every page decides before anything is replaced.
    int engineCode = 0;
    const QString finding =
        BankQuickCheck::examine(part, ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8(), nullptr, &engineCode);
    if (!finding.isEmpty()) {
        // The engine's first finding, without its heading line.
        const QString shown = QString(finding).remove(QStringLiteral("*** in database main ***")).simplified();
        return failed(QStringLiteral("备份文件已损坏，未通过完整性检查（%1）。").arg(shown.left(200)));
    }

    // The backup's schedule is checked and copied beside its target first,
    // so that bank and schedule take their places one right after the other.
    const QString backupSchedule = backupScheduleFile(folder);
    bool withSchedule = false;
    if (QFileInfo::exists(backupSchedule) || QFileInfo(backupSchedule).isSymLink()) {
        const QString problem = ReviewSchedule::examine(backupSchedule);
        if (!problem.isEmpty()) {
            qWarning() << "[Error:]" << "backup's review schedule skipped:" << problem << backupSchedule;
            if (note)
                *note = QStringLiteral("备份中的复习计划已损坏，未还原；当前的复习计划保留。");
        } else if (!AtomicFile::copy(backupSchedule, schedulePart) || !ReviewSchedule::examine(schedulePart).isEmpty()) {
            qWarning() << "[Error:]" << "review schedule not restored; the current one is kept";
            QFile::remove(schedulePart);
            if (note)
                *note = QStringLiteral("备份中的复习计划无法复制，未还原；当前的复习计划保留。");
        } else {
            withSchedule = true;
        }
    }

    // No other thread runs a statement between the close and the reopening.
    StoreLock lock(store.mutex());
    // The schedule is opened again (and pruned) on the restored bank.
    store.reviewBook().release();
    store.closeDB();
    // What is replaced stays beside it until the next restore.
    keepAside(target);
    const QString schedule = scheduleFile(folder);
    bool scheduleMoved = false;
    if (withSchedule) {
        keepAside(schedule);
        scheduleMoved = renameOver(schedulePart, schedule);
        if (scheduleMoved)
            QFile::remove(schedule + QStringLiteral("-journal"));
        else
            qWarning() << "[Error:]" << "review schedule not restored; the current one is kept";
    }
    if (!renameOver(part, target)) {
        // The schedule goes back to the bank that stays.
        if (scheduleMoved) {
            const QString before = schedule + QLatin1String(kBeforeRestoreSuffix) + QLatin1String(kPartSuffix);
            if (!QFileInfo::exists(before) || !renameOver(before, schedule))
                QFile::remove(schedule);
        }
        settleAside(target, false);
        settleAside(schedule, false);
        reopen(store, folder);
        return failed(QStringLiteral("无法替换题库文件。"));
    }
    settleAside(target, true);
    settleAside(schedule, scheduleMoved);
    // An older schedule kept aside belongs to no bank kept aside now.
    if (!scheduleMoved)
        QFile::remove(schedule + QLatin1String(kBeforeRestoreSuffix));
    AtomicFile::syncFolder(folder);
    // A journal left beside the old file must never be played onto the new one.
    QFile::remove(target + QStringLiteral("-journal"));
    QString why;
    if (!reopen(store, folder, &why)) {
        // The backup is in place; the student must not be told all is well.
        if (error)
            *error = QStringLiteral("题库已换成备份，但无法打开（%1），请重新启动程序。").arg(why);
        return false;
    }
    return true;
}

void BankBackup::keepAside(const QString& file)
{
    const QString aside = file + QLatin1String(kBeforeRestoreSuffix) + QLatin1String(kPartSuffix);
    QFile::remove(aside);
    if (!QFileInfo(file).isFile() || QFileInfo(file).isSymLink())
        return;
    // A second name for the same bytes: the replacement that follows stays
    // one rename.
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) != 0
        && !AtomicFile::copy(file, aside))
        qWarning() << "[Error:]" << "replaced file not kept aside:" << file;
}

void BankBackup::settleAside(const QString& file, bool replaced)
{
    const QString aside = file + QLatin1String(kBeforeRestoreSuffix);
    const QString part = aside + QLatin1String(kPartSuffix);
    if (!replaced) {
        QFile::remove(part);
        return;
    }
    if (QFileInfo::exists(part))
        renameOver(part, aside);
    else
        QFile::remove(aside);
}

void BankBackup::reloadPublicData(SqliteClass& store)
{
    PublicData* data = PublicData::getPublicData();
    QString value;
    QString memo;
    data->keMu.clear();
    if (store.selectSysConfig(QStringLiteral("sysKeMu"), value, memo) == 0)
        data->keMu = value;
    value.clear();
    if (store.selectSysConfig(QStringLiteral("sysDataSynchronization"), value, memo) == 0)
        data->dataSynchronization = value;
}
