#pragma once

#include <QByteArray>
#include <QString>

// Whether the start may open the bank that Data/DBPath names, decided
// before anything is opened (or created) there; and when it may not, what
// the notice says and offers. Relative paths resolve against the current
// folder (the program folder).
class BankStartCheck
{
public:
    struct Verdict
    {
        // Empty when the bank may be opened.
        QString problem;
        // The folder whose bank the backup may mend; empty when a restore
        // cannot help, or the folder itself failed its checks.
        QString restoreFolder;
        // A bank file (or a link) is in place but cannot be used: it holds
        // the student's records, so nothing may start afresh over it.
        bool bankThere = false;
    };

    // Finishes a step killed between its renames in the folder `dbPath`
    // names (a restore, a repair, a subject download) and removes what it
    // left (BankLeftovers), when the folder is one the start may use: the
    // bank is judged as the step left it, never half-way. What the user
    // must hear of it (a step that cannot be finished, a journal set
    // aside), as a sentence; empty when all went well.
    static QString finishInterrupted(const QString& dbPath);
    // `problem`, with that sentence after it.
    static QString withNote(const QString& problem, const QString& note);

    // `dbPath` as in Data/DBPath (empty: "./data"), `key` the bank key.
    static Verdict judge(const QString& dbPath, const QByteArray& key);

    // The folder the start opens: `dbPath`, or when that names a subject
    // folder that is gone (deleted while it was in use) a folder whose bank
    // opens (StartCheck::insteadOfMissing), then written as Data/DBPath.
    // Nothing is downloaded in place of the folder that is gone.
    static QString folderToOpen(const QString& dbPath, const QByteArray& key);
};
