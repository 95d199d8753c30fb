#include "BankLeftovers.h"

#include "AtomicFile.h"
#include "FolderTree.h"
#include "RenameJournal.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

QStringList BankLeftovers::names()
{
    const QString part = QStringLiteral(".part");
    QStringList names;
    for (const QString& copy : {QStringLiteral("BKMedicalDB.db"), QStringLiteral("MedicalDB.db")}) {
        names << copy + part << copy + part + QStringLiteral("-journal");
    }
    names << QStringLiteral("MedicalDB.review.db") + part
          << QStringLiteral("BKMedicalDB.review.db") + part
          << QStringLiteral("BKMedicalDB.origin") + part
          << QStringLiteral("MedicalDB.db.before-restore") + part
          << QStringLiteral("MedicalDB.review.db.before-restore") + part;
    return names;
}

int BankLeftovers::sweep(const QString& folder, RenameJournal::Outcome* journal, QString* setAsideAs)
{
    // Until then a ".part" may hold the only copy of the bank it replaced.
    RenameJournal::Outcome outcome = RenameJournal::Outcome::Done;
    RenameJournal::finish(folder, &outcome, setAsideAs);
    if (journal)
        *journal = outcome;
    if (outcome != RenameJournal::Outcome::Done) {
        qDebug() << "[Error:]" << "an interrupted step was not finished; nothing is swept in" << folder;
        return 0;
    }
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : names()) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        // Only files the program made; a folder of that name is not ours.
        if (info.isDir() && !info.isSymLink())
            continue;
        if (QFile::remove(path)) {
            ++removed;
            qDebug() << "removed what an interrupted copy left:" << name;
        }
    }
    // A file replaced in one step (AtomicFile) killed before its rename:
    // the target still holds the whole previous version.
    const QStringList temporaries = dir.entryList({AtomicFile::temporaryPrefix() + QLatin1Char('*')},
                                                  QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : temporaries) {
        if (QFile::remove(dir.filePath(name))) {
            ++removed;
            qDebug() << "removed what an interrupted copy left:" << name;
        }
    }
    // A subject download's work folders (StagedFolder): with its renames
    // finished, what they still hold is a copy.
    for (const QString& name : {QStringLiteral(".kestrova-staging"), QStringLiteral(".kestrova-previous")}) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && FolderTree::remove(path)) {
            ++removed;
            qDebug() << "removed what an interrupted download left:" << name;
        }
    }
    return removed;
}
