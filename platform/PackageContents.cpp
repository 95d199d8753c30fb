#include "PackageContents.h"

#include "AtomicFile.h"

namespace {

// What the program writes for the student in its folder and beside a bank,
// by exact name: logs, the account's marks, the synchronisation document,
// the work folders of 数据修复 and of the subject chooser, the folder
// layout's staging.
const QStringList& writtenNames()
{
    static const QStringList names{
        QStringLiteral("quillomarlogs.txt"), QStringLiteral("updatetarnellogs.txt"),
        QStringLiteral("account.token"),     QStringLiteral("account.device"),
        QStringLiteral("DataSynchronizationDialog.xml"),
        QStringLiteral("DataRecovery"),      QStringLiteral("IniFilePath"),
        QStringLiteral(".data.layout")};
    return names;
}

// Everything named after the bank is the student's: its backup, review
// schedule, figures, check record, journals, copies in the making, set
// aside and damaged copies.
const QStringList& bankPrefixes()
{
    static const QStringList prefixes{QStringLiteral("MedicalDB."), QStringLiteral("MedicalDB-"),
                                      QStringLiteral("BKMedicalDB.")};
    return prefixes;
}

} // namespace

QString PackageContents::targetOf(const QString& entry, QString& subFolder)
{
    QStringList parts = entry.split(QLatin1Char('/'));
    if (entry.endsWith(QLatin1Char('/'))) {
        for (int i = parts.size() - 1; i >= 0; --i) {
            if (!parts.at(i).isEmpty() && parts.at(i) != QLatin1String("update")) {
                subFolder = parts.at(i);
                break;
            }
        }
        return QString();
    }
    const QString name = parts.takeLast();
    if (!subFolder.isEmpty() && parts.contains(subFolder))
        return subFolder + QLatin1Char('/') + name;
    return name;
}

bool PackageContents::isNeverInstalled(const QString& entry)
{
    return entry.contains(QLatin1String("Config.ini"));
}

PackageContents::Fault PackageContents::nameFault(const QString& name)
{
    if (name == QLatin1String("MedicalDB.db"))
        return Fault::Bank;
    for (const QString& prefix : bankPrefixes()) {
        if (name.startsWith(prefix))
            return Fault::StudentFile;
    }
    // The rename journal, the subject download's work folders and the
    // temporaries of every replacement (AtomicFile) share this prefix.
    if (name.startsWith(QLatin1String(".kestrova-")) || name.startsWith(AtomicFile::temporaryPrefix()))
        return Fault::StudentFile;
    // Locks (the program's, the updater's, the settings'), and what a lock
    // leaves while it is taken over.
    if (name.endsWith(QLatin1String(".lock")) || name.endsWith(QLatin1String(".rmlink")))
        return Fault::StudentFile;
    return writtenNames().contains(name) ? Fault::StudentFile : Fault::None;
}

bool PackageContents::check(const QStringList& entries, Placement placement)
{
    m_fault = Fault::None;
    m_entry.clear();
    m_target.clear();
    // Ranked: the student's own files first, for they are what is at stake.
    auto rank = [](Fault f) { return f == Fault::StudentFile ? 3 : f == Fault::Bank ? 2 : f == Fault::Misplaced ? 1 : 0; };
    QString subFolder;
    for (const QString& entry : entries) {
        if (isNeverInstalled(entry))
            continue;
        Fault found = Fault::None;
        for (const QString& part : entry.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            const Fault f = nameFault(part);
            if (rank(f) > rank(found))
                found = f;
        }
        const QString target = targetOf(entry, subFolder);
        if (placement == Placement::OwnPathsOnly && found == Fault::None && !target.isEmpty() && target != entry)
            found = Fault::Misplaced;
        if (rank(found) > rank(m_fault)) {
            m_fault = found;
            m_entry = entry;
            m_target = target;
        }
    }
    return m_fault == Fault::None;
}
