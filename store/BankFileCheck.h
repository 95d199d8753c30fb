#pragma once

#include <QByteArray>
#include <QString>

// What a bank file is, told from the file itself before (or after) the
// engine fails on it, so that a message can say why: the start-up and the
// bank tool name the file and the reason instead of a bare "wrong key".
class BankFileCheck
{
public:
    enum Problem {
        Fine,          // an enciphered bank the key fits (or a file the engine may judge)
        Missing,
        DanglingLink,  // a symbolic link to nothing
        NotAFile,      // a folder, pipe or device
        Unreadable,
        Empty,
        NotADatabase,
        PlainSqlite,   // an SQLite database that is not enciphered
        WalFile,       // a database in WAL mode, which banks never are
        Damaged,       // the key fits, but the file is cut short or spoilt
        WrongKey       // page 1 does not decipher: another key, or page 1 damaged
    };

    // Looks at the file only; `key` is the bank key as Config.ini has it
    // (empty: no key). Never changes or creates anything.
    static Problem examine(const QString& file, const QByteArray& key);
    // Only the checks that need no reading: Missing, DanglingLink, NotAFile,
    // Unreadable; Fine otherwise.
    static Problem examinePath(const QString& file);
    // Whether `file` opens as a bank with the key of Config.ini ([Data]
    // DBKey) and holds the question table: examine() first, then a read-only
    // look on a connection of its own, so the bank in use stays open.
    // Symbolic links are refused. On false, `why` (if given) says why.
    static bool opensWithKey(const QString& file, QString* why = nullptr);
    // A short Chinese phrase that completes "题库文件 X …".
    static QString describe(Problem problem);
};
