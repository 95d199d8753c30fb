#pragma once

#include <QString>

class SqliteClass;

// The subject folders under "data": which one is in use and which may be
// deleted. Paths are compared as canonical absolute paths, so "./data/x",
// "data//x" or a link to it name the same folder.
class SubjectFolders
{
public:
    // The canonical absolute path, or the cleaned absolute path when the
    // path does not exist.
    static QString canonical(const QString& path);

    // True when `folder` is the folder of the bank in use or holds it: the
    // folder `store` has open while it reads as a bank, or Config.ini
    // Data/DBPath unless its bank cannot be opened (bankBroken), which may
    // then be deleted or downloaded again.
    static bool isInUse(SqliteClass& store, const QString& folder);
    static bool isInUse(const QString& folder, const QStringList& inUse);

    // Whether the bank of `folder` is one a start cannot open: missing, not
    // a bank, damaged or not under the key of Config.ini (BankFileCheck).
    static bool bankBroken(const QString& folder);

    // Whether `folder` is (or holds) the one Config.ini Data/DBPath names.
    static bool isConfigured(const QString& folder);
    // After Data/DBPath's subject was deleted: the folder the program goes
    // on with (StartCheck::usableFolder), written as Data/DBPath; empty
    // (Data/DBPath emptied) when no bank that opens is left.
    static QString goOnWith();

    // True when `folder` lies strictly inside "data" (not "data" itself).
    static bool isRemovable(const QString& folder);

    // Deletes a subject folder; refused (false) when it is in use or not
    // removable. Links inside are removed, never followed.
    static bool remove(SqliteClass& store, const QString& folder);
};
