#pragma once

#include <QString>
#include <QStringList>

// What an update package may hold, decided from its entry names alone: by
// the updater before it installs anything, and by a release before it is
// published, so that a package the updater would refuse is never signed.
//
// Where an entry goes: a folder entry ("a/b/") makes its last name ("b")
// the current sub-folder, created directly in the program folder; a file
// whose folders include the current sub-folder goes into it, any other file
// to the top of the program folder. "Config.ini" is never installed (the
// student's settings survive every update). A package is refused whole when
// an entry names a file or folder that the program writes for the student
// (a bank, its review schedule, backups, journals, logs, locks, work
// folders). A release also refuses a file that would land anywhere but at
// its own path in the package ("data/images/a.png" would land in
// "images/", where no bank reads it); the updater installs such a package
// as its folder entries place it, as packages made before were.
class PackageContents
{
public:
    enum class Fault {
        None,
        StudentFile,  // what the program writes for the student
        Bank,         // a bank ("MedicalDB.db"): banks come as subjects
        Misplaced     // would land elsewhere than its path in the package
    };
    enum class Placement { AsPlaced, OwnPathsOnly };

    // True when every entry may be installed (or is never installed);
    // OwnPathsOnly also refuses a file that would land away from its path.
    bool check(const QStringList& entries, Placement placement = Placement::AsPlaced);
    // The refused entry, where it would land (Misplaced) and why; the most
    // serious fault of the package, the first of its kind in archive order.
    Fault fault() const { return m_fault; }
    QString entry() const { return m_entry; }
    QString target() const { return m_target; }

    // The target of `entry` relative to the program folder, given the
    // current sub-folder; empty for a folder entry. Updates `subFolder`.
    static QString targetOf(const QString& entry, QString& subFolder);
    // Skipped without refusing the package: "Config.ini".
    static bool isNeverInstalled(const QString& entry);
    // The fault of one name (a file's or a folder's, no "/"), None or
    // StudentFile or Bank.
    static Fault nameFault(const QString& name);

private:
    Fault m_fault = Fault::None;
    QString m_entry;
    QString m_target;
};
