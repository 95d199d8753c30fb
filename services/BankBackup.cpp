#include "BankBackup.h"

#include "AtomicFile.h"
#include "BankFileCheck.h"
#include "BankQuickCheck.h"
#include "ConfigFile.h"
#include "DiskFull.h"
#include "FileFaults.h"
#include "PublicData.h"
#include "RenameJournal.h"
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

bool BankBackup::carrySchedule(SqliteClass& store, const QString& folder, const QString& target)
{
    const QString source = scheduleFile(folder);
    if (!QFileInfo(source).isFile())
        return false;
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
    const QString schedulePart = backupScheduleFile(folder) + QLatin1String(kPartSuffix);
    const QString originPart = originFile(folder) + QLatin1String(kPartSuffix);
    auto removeParts = [&] {
        removeWithJournal(part);
        QFile::remove(schedulePart);
        QFile::remove(originPart);
    };
    removeParts();
    QString copyError;
    bool copied = false;
    if (FileFaults::fails(FileFaults::Step::Copy, part))
        copyError = QStringLiteral("无法复制到[%1]").arg(part);
    else
        copied = store.copyOpenDBTo(part, &copyError) == 0;
    if (!copied) {
        if (error)
            *error = copyError;
        removeParts();
        return false;
    }
    // The backup, its schedule and the note of who made it change together:
    // each is written beside its target, then all are renamed as one noted
    // step, which a start after a kill finishes. A schedule that cannot be
    // copied leaves the backup without one: a restore then keeps the
    // bank's own, never an older one.
    const bool withSchedule = carrySchedule(store, folder, schedulePart);
    // Not noted, the copy is said to be no one's rather than a repair's.
    const bool noted = AtomicFile::write(originPart, originText(Origin::Backup));
    if (!noted)
        qDebug() << "[Error:]" << "backup origin not noted:" << originPart;
    RenameJournal journal(folder);
    const QString scheduleName = QFileInfo(backupScheduleFile(folder)).fileName();
    journal.rename(QFileInfo(part).fileName(), QFileInfo(target).fileName());
    if (withSchedule)
        journal.rename(scheduleName + QLatin1String(kPartSuffix), scheduleName);
    else
        journal.remove(scheduleName);
    if (noted)
        journal.rename(QFileInfo(originPart).fileName(), QFileInfo(originFile(folder)).fileName());
    else
        journal.remove(QFileInfo(originFile(folder)).fileName());
    if (!journal.begin() || !renameOver(part, target)) {
        if (error)
            *error = QStringLiteral("无法替换[%1]").arg(target);
        journal.end();
        removeParts();
        return false;
    }
    if (!withSchedule || !renameOver(schedulePart, backupScheduleFile(folder)))
        QFile::remove(backupScheduleFile(folder));
    if (!noted || !renameOver(originPart, originFile(folder)))
        QFile::remove(originFile(folder));
    AtomicFile::syncFolder(folder);
    journal.end();
    removeParts();
    return true;
}

QString BankBackup::originFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("BKMedicalDB.origin"));
}

QByteArray BankBackup::originText(Origin origin)
{
    return origin == Origin::Repair ? "repair\n" : origin == Origin::Backup ? "backup\n" : "";
}

void BankBackup::noteOrigin(const QString& folder, Origin origin)
{
    // Only what the backup dialog says of the copy depends on it.
    QFile file(originFile(folder));
    const QByteArray text = originText(origin);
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
    SystemError why;
    if (FileFaults::fails(FileFaults::Step::Copy, part, &why) || !AtomicFile::copy(source, part, mode, &why)
        || !refusal(part).isEmpty())
        return failed(DiskFull::in(why) ? restoreDiskFullText() : QStringLiteral("无法复制备份文件。"));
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
    const QString schedule = scheduleFile(folder);
    // The bank replaced is the student's newest work: never replaced
    // without a copy kept.
    if (!keepAside(target)) {
        settleAside(target, false);
        reopen(store, folder);
        return failed(QStringLiteral("无法保留当前的题库，未还原。"));
    }
    if (withSchedule)
        keepAside(schedule);
    // From the first rename on, a ".part" can be the only copy of what is
    // replaced: the renames are noted first, so that a start after a kill
    // finishes them instead of sweeping it.
    RenameJournal journal(folder);
    const QString aside = QLatin1String(kBeforeRestoreSuffix);
    const QString asidePart = aside + QLatin1String(kPartSuffix);
    const QString bankName = QFileInfo(target).fileName();
    const QString scheduleName = QFileInfo(schedule).fileName();
    if (withSchedule) {
        journal.rename(scheduleName + QLatin1String(kPartSuffix), scheduleName);
        journal.remove(scheduleName + QStringLiteral("-journal"));
    }
    journal.rename(bankName + QLatin1String(kPartSuffix), bankName);
    // A journal left beside the old file must never be played onto the new one.
    journal.remove(bankName + QStringLiteral("-journal"));
    // An older schedule kept aside belongs to no bank kept aside now.
    for (const QString& name : {bankName, scheduleName}) {
        if ((name == bankName || withSchedule) && QFileInfo::exists(QDir(folder).filePath(name + asidePart)))
            journal.rename(name + asidePart, name + aside);
        else
            journal.remove(name + aside);
    }
    if (!journal.begin(&why)) {
        settleAside(target, false);
        settleAside(schedule, false);
        reopen(store, folder);
        return failed(DiskFull::in(why) ? restoreDiskFullText() : QStringLiteral("无法替换题库文件。"));
    }
    bool scheduleMoved = false;
    if (withSchedule) {
        scheduleMoved = renameOver(schedulePart, schedule);
        if (scheduleMoved)
            QFile::remove(schedule + QStringLiteral("-journal"));
        else
            qWarning() << "[Error:]" << "review schedule not restored; the current one is kept";
    }
    if (!renameOver(part, target)) {
        // The schedule goes back to the bank that stays.
        if (scheduleMoved) {
            const QString before = schedule + asidePart;
            if (!QFileInfo::exists(before) || !renameOver(before, schedule))
                QFile::remove(schedule);
        }
        settleAside(target, false);
        settleAside(schedule, false);
        journal.end();
        reopen(store, folder);
        return failed(QStringLiteral("无法替换题库文件。"));
    }
    settleAside(target, true);
    settleAside(schedule, scheduleMoved);
    // An older schedule kept aside belongs to no bank kept aside now.
    if (!scheduleMoved)
        QFile::remove(schedule + aside);
    AtomicFile::syncFolder(folder);
    QFile::remove(target + QStringLiteral("-journal"));
    journal.end();
    QString reason;
    if (!reopen(store, folder, &reason)) {
        // The backup is in place; the student must not be told all is well.
        if (error)
            *error = QStringLiteral("题库已换成备份，但无法打开（%1），请重新启动程序。").arg(reason);
        return false;
    }
    return true;
}

QString BankBackup::repairBackupFailedText()
{
    return QStringLiteral("无法把修复前的题库存为备份,题库未改变.请检查磁盘空间后重新尝试.");
}

QString BankBackup::restoreDiskFullText()
{
    return QStringLiteral("%1，题库没有改动。请释放磁盘空间后重试。").arg(DiskFull::words());
}

QString BankBackup::repairDiskFullText()
{
    return QStringLiteral("数据修复失败：%1，题库没有改动。请释放磁盘空间后重试。").arg(DiskFull::words());
}

bool BankBackup::installRepaired(const QString& folder, const QString& repaired, QString* error)
{
    const QString bank = bankFile(folder);
    const QString part = QLatin1String(kPartSuffix);
    const QString backupPart = backupFile(folder) + part;
    const QString schedule = scheduleFile(folder);
    const QString backupSchedulePart = backupScheduleFile(folder) + part;
    const QString originPart = originFile(folder) + part;
    const QString bankPart = bank + part;
    const QStringList parts{backupPart, backupSchedulePart, originPart, bankPart};
    // What the system said of the write that failed.
    SystemError why;
    auto failed = [&](const QString& text) {
        qDebug() << "[Error:]" << "repaired bank not installed:" << text << why.words();
        if (error)
            *error = DiskFull::in(why) ? repairDiskFullText() : text;
        for (const QString& file : parts)
            QFile::remove(file);
        return false;
    };
    const bool withSchedule = QFileInfo(schedule).isFile() && !QFileInfo(schedule).isSymLink();
    const QFileDevice::Permissions mode = AtomicFile::regularMode();
    if (!AtomicFile::copy(bank, backupPart, mode, &why)
        || (withSchedule && !AtomicFile::copy(schedule, backupSchedulePart, mode, &why))
        || !AtomicFile::write(originPart, originText(Origin::Repair), mode, &why))
        return failed(repairBackupFailedText());
    if (!AtomicFile::copy(repaired, bankPart, mode, &why))
        return failed(QStringLiteral("无法写入修复后的题库,题库未改变.请检查磁盘空间后重新尝试."));

    // The backup takes the earlier bank with its schedule and its note
    // before the repaired bank takes the bank's name; noted first, so that
    // a kill between two renames is finished at the next start.
    RenameJournal journal(folder);
    QList<QPair<QString, QString>> renames;
    if (withSchedule)
        renames.append({backupSchedulePart, backupScheduleFile(folder)});
    else
        journal.remove(QFileInfo(backupScheduleFile(folder)).fileName());
    renames.append({backupPart, backupFile(folder)});
    renames.append({originPart, originFile(folder)});
    renames.append({bankPart, bank});
    for (const auto& rename : qAsConst(renames))
        journal.rename(QFileInfo(rename.first).fileName(), QFileInfo(rename.second).fileName());
    // A journal left beside the old file must never be played onto the new one.
    journal.remove(QFileInfo(bank).fileName() + QStringLiteral("-journal"));
    if (!journal.begin(&why))
        return failed(QStringLiteral("无法替换题库文件,题库未改变.请检查磁盘空间后重新尝试."));
    if (!withSchedule)
        QFile::remove(backupScheduleFile(folder));
    for (const auto& rename : qAsConst(renames)) {
        if (!renameOver(rename.first, rename.second)) {
            // Only the last rename replaces the bank: it is as it was.
            journal.end();
            return failed(QStringLiteral("无法替换题库文件,题库未改变."));
        }
    }
    QFile::remove(bank + QStringLiteral("-journal"));
    AtomicFile::syncFolder(folder);
    journal.end();
    return true;
}

bool BankBackup::keepAside(const QString& file)
{
    const QString aside = file + QLatin1String(kBeforeRestoreSuffix) + QLatin1String(kPartSuffix);
    QFile::remove(aside);
    if (!QFileInfo(file).isFile() || QFileInfo(file).isSymLink())
        return true;
    // A second name for the same bytes: the replacement that follows stays
    // one rename.
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) == 0
        || AtomicFile::copy(file, aside))
        return true;
    qWarning() << "[Error:]" << "replaced file not kept aside:" << file;
    return false;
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
    PublicData::getPublicData()->readSubject(store);
}
