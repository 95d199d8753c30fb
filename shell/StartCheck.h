#pragma once

#include <QByteArray>
#include <QString>

// Why a start cannot reach the main window, in words for the user. Each
// check answers an empty text when all is well, else one sentence that names
// the file and the reason. Relative paths resolve against the current folder
// (the program folder).
class StartCheck
{
public:
    // Config.ini missing, not a file or unreadable.
    static QString configProblem();
    // `dbPath` as in Data/DBPath (empty: "./data"): it must name an existing
    // folder inside the program folder's "data" folder, also after links.
    static QString folderProblem(const QString& dbPath);
    // MedicalDB.db in `folder` under the bank key `key` (empty: none set).
    static QString bankProblem(const QString& folder, const QByteArray& key);
    // Whether the backup may mend what bankProblem() found, when a backup
    // lies beside the bank: a damaged bank, one whose first page does not
    // decipher under a key that is set, or an empty file or another file in
    // its place.
    static bool restoreMayHelp(const QString& folder, const QByteArray& key);
    // The same after the store failed to open a file that looked usable.
    static QString openFailure(const QString& folder, const QString& storeError);
    // The cause and the way out, for the message box. `downloadAgain`: the
    // notice offers to download the subject again.
    static QString message(const QString& cause, bool chooserShown, bool downloadAgain = false);
    // The absolute folder `dbPath` names when it is a subject's folder
    // inside "data" (one the chooser downloads), else empty.
    static QString subjectFolder(const QString& dbPath);
    // The absolute folder `dbPath` names.
    static QString resolvedFolder(const QString& dbPath);
    // A folder whose bank opens under `key`, to go on with when the subject
    // in use is gone: "./data" (the program's own bank) first, then the
    // subject folders inside "data" by name, as Data/DBPath names them.
    // Empty when there is none.
    static QString usableFolder(const QByteArray& key);
    // What a start goes on with when Data/DBPath (`dbPath`) names a subject
    // folder that is no longer there: usableFolder(), or empty when the
    // folder is there, is not a subject's, or nothing usable is left.
    static QString insteadOfMissing(const QString& dbPath, const QByteArray& key);
};
