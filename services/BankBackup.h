#pragma once

#include <QByteArray>
#include <QString>

class SqliteClass;

// The one backup copy of the open bank, "BKMedicalDB.db" beside
// "MedicalDB.db" in the data folder, with the review schedule beside each
// ("BKMedicalDB.review.db", "MedicalDB.review.db"). Both directions write a temporary file
// beside the target first and rename it over the target only when it is
// complete, so a failure leaves the old file as it was.
class BankBackup
{
public:
    static QString bankFile(const QString& folder);
    static QString backupFile(const QString& folder);
    static QString scheduleFile(const QString& folder);
    static QString backupScheduleFile(const QString& folder);

    // Copies the open bank (live, through the store) into the backup, and
    // the review schedule beside it: a copy, or none when the bank has none
    // or it cannot be copied (logged; the bank's backup stands), so a
    // restore never pairs a backup with an older schedule. A backup killed
    // between its renames is finished at the next start.
    static bool backup(SqliteClass& store, const QString& folder, QString* error = nullptr);

    // Puts the backup in place of the bank and opens the bank again; the
    // backup must open with the key. The backup's review schedule replaces
    // the bank's; a backup without one leaves the bank's schedule as it is
    // (pruned to the restored bank's questions when next opened). The store's lock is held from the close
    // to the reopening. On any failure the bank stays as it was and is
    // opened again; `error` then says why in a sentence for the user. A
    // restored bank that cannot be opened is a failure too: the backup is in
    // place, and `error` asks for a restart.
    // A backup that fails the engine's integrity check is refused; a
    // backup schedule that is not a whole schedule database is skipped, and
    // `note` says so. The replaced bank (and schedule) stay beside theirs as
    // "<name>.before-restore" until the next restore; a restore killed
    // between its renames is finished at the next start (RenameJournal).
    static bool restore(SqliteClass& store, const QString& folder, QString* error = nullptr, QString* note = nullptr);

    // Puts the bank a 数据修复 made (`repaired`, complete on disk) in place
    // of the closed bank of `folder`, which becomes the backup with its
    // schedule, noted as the repair's. Everything is copied beside its
    // target first, then renamed as one noted step, so that a kill leaves
    // the bank and its backup as before or the step finished at the next
    // start. On a failure the bank is as it was and `error` says why.
    static bool installRepaired(const QString& folder, const QString& repaired, QString* error = nullptr);
    // Its error when the earlier bank cannot be kept as the backup.
    static QString repairBackupFailedText();
    // A 数据修复's error when a step of it found the disk full.
    static QString repairDiskFullText();
    // A restore's error then.
    static QString restoreDiskFullText();

    // Why `file` cannot be restored as the bank, as a sentence for the user;
    // empty when it can.
    static QString refusal(const QString& file);

    // Who made the backup copy: 数据备份, or a 数据修复 that kept the bank
    // it replaced. Noted in "BKMedicalDB.origin" beside it; Unknown for a
    // copy made before the note was kept, or none.
    enum class Origin { Unknown, Backup, Repair };
    static void noteOrigin(const QString& folder, Origin origin);
    static Origin origin(const QString& folder);

    // Reads the subject code and the stored synchronisation times of the
    // open bank into PublicData (GUI thread), as after a restore.
    static void reloadPublicData(SqliteClass& store);

private:
    // Copies the bank's schedule to `target`; false when there is none or
    // the copy failed.
    static bool carrySchedule(SqliteClass& store, const QString& folder, const QString& target);
    static QString originFile(const QString& folder);
    static QByteArray originText(Origin origin);
    static bool renameOver(const QString& from, const QString& to);
    // Keeps `file` as "<file>.before-restore.part" (true; also when there
    // is no file); settled, it replaces the older "<file>.before-restore"
    // (replaced), or goes (not replaced).
    static bool keepAside(const QString& file);
    static void settleAside(const QString& file, bool replaced);
    // False, with the store's reason in `why`, when the bank cannot be opened.
    static bool reopen(SqliteClass& store, const QString& folder, QString* why = nullptr);
};
