#pragma once

#include <QString>

// Installs a downloaded subject package: a zip archive holding the bank
// "MedicalDB.db" at its root and, optionally, "images.zip" with the
// pictures. The package is unpacked beside the download first and checked
// (a safe archive, a bank that opens with the key); only then is anything
// in the subject folder touched, and then by renames from a staging folder
// beside it (StagedFolder): a failure leaves the folder as it was.
class SubjectPackageInstaller
{
public:
    // `direct`: the package goes into "data" itself. A bank already in the
    // folder that cannot be opened (a subject downloaded again) is first
    // moved aside to a time-stamped copy, "MedicalDB-<yyyyMMddhhmmsszzz>.db",
    // never dropped; one that opens is never replaced: the install fails. A
    // review schedule in the folder goes aside too, with the same stamp
    // ("MedicalDB.review-<…>.db"), as the fresh bank holds none of its
    // answers.
    bool install(const QString& archive, const QString& subjectFolder, bool direct);

    // Why the last install failed, for the user.
    QString errorText() const { return m_error; }
    // The time-stamped copy the install made of the old bank, if any.
    QString movedAside() const { return m_movedAside; }

private:
    bool fail(const QString& text, const QString& detail);

    QString m_error;
    QString m_movedAside;
};
