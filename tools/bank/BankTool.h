#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

class SqliteClass;

// The bank tool's commands, on the store's own code. The bank key is the
// [Data] DBKey of a Config.ini: the current folder's, or the one named with
// --config (a program folder or its Config.ini). It works on the store it
// is handed, and leaves it closed.
class BankTool
{
public:
    BankTool(SqliteClass& store, QTextStream& out, QTextStream& err);

    // Returns the process exit code.
    int run(const QStringList& arguments);

    static QString usage();

    // Builds the sample bank from the scripts and pictures of `sourceFolder`
    // (defaultSourceFolder(), or a copy of them on disk) into
    // <dataFolder>/MedicalDB.db (enciphered) and <dataFolder>/images.
    bool createSample(const QString& sourceFolder, const QString& dataFolder);
    // A generated bank of `questions` questions; plain when `keyed` is false.
    bool generate(const QString& sourceFolder, const QString& file, int questions, bool keyed);
    bool encipher(const QString& in, const QString& out);
    bool decipher(const QString& in, const QString& out);
    bool rekey(const QString& file, const QString& newConfig);
    bool runStatement(const QString& file, const QString& statement, bool plain);
    // Builds an enciphered bank from a question CSV (docs/import.md); the
    // pictures it names go into "images" beside `file`. Every bad row is
    // reported as "line N: reason" and nothing is written then. With
    // `numbersFrom` (the bank published before) its questions keep their
    // numbers (docs/import.md).
    // The exam outline and predicted papers come from the files beside the
    // CSV (sideFile()) when they are there. A new question nearly the same
    // as a removed one is refused unless `asNew`.
    bool importCsv(const QString& csv, const QString& file, const QString& subject, const QString& code,
                   const QString& numbersFrom = QString(), bool asNew = false);

    // Writes the questions of the bank `file` into `csv` as the import
    // reads them, with the 题号 column (every question's number) and the 科目
    // column, its exam outline and predicted papers into the files beside
    // it (sideFile()), and the pictures its texts end with beside it: to
    // edit and import again.
    bool exportCsv(const QString& file, const QString& csv);
    // The file beside a question CSV that holds its bank's exam outline
    // ("outline") or predicted papers ("papers"): <name>.<part>.csv.
    static QString sideFile(const QString& csv, const QString& part);

    // The sample bank's scripts and pictures as built into the tool.
    static QString defaultSourceFolder();

private:
    bool useConfig(const QString& path);
    bool requireKey();
    bool runScripts(const QString& sourceFolder, const QStringList& names);
    // `shownName`: the file the user named, when `file` is a working copy.
    bool openExisting(const QString& file, bool keyed, const QString& shownName = QString());
    // Refuses anything but a regular file of the expected kind: `keyed`, a
    // bank the key fits; otherwise a plain SQLite database.
    bool checkInput(const QString& file, bool keyed);
    static QString problemText(int problem, bool keyed);
    bool replaceFile(const QString& temporary, const QString& target);
    // Copies `in` to `target`'s ".building" file and opens the copy.
    bool openWorkingCopy(const QString& in, const QString& target, bool keyed, QString& temporary);
    bool recipher(const QString& in, const QString& out, bool toKeyed);
    bool copyImages(const QString& sourceFolder, const QString& dataFolder);
    bool copyPictures(const QString& from, const QStringList& names, const QString& dataFolder);
    bool checkBuilt(const QString& temporary);
    static void removeWithJournal(const QString& file);
    bool fail(const QString& message);

    SqliteClass& m_store;

    QTextStream& m_out;
    QTextStream& m_err;
};
