#pragma once

#include <QString>
#include <QStringList>

// Installs the unpacked entries of an update package over the program
// folder. Where an entry goes is decided from its path inside the archive
// alone: a folder entry ("a/b/") makes its last name ("b") the current
// sub-folder, created directly in the program folder; a file whose folders
// include the current sub-folder goes into it, any other file to the top of
// the program folder. Each file replaces its target through a temporary
// file and a rename. "Config.ini", "MedicalDB.db" and "BKMedicalDB.db" are
// never installed; the entries after them are.
class PackageInstaller
{
public:
    PackageInstaller(const QString& stagingFolder, const QString& programFolder);

    // `entries` as the extractor lists them. True when every entry that is
    // to be installed is in place; a failed entry is logged and the others
    // are still installed.
    bool install(const QStringList& entries);

    // The target of `entry` relative to the program folder, given the
    // current sub-folder; empty for a folder entry. Updates `subFolder`.
    static QString targetOf(const QString& entry, QString& subFolder);
    static bool isProtected(const QString& entry);

private:
    QString m_staging;
    QString m_program;
};
