#pragma once

#include <QString>
#include <QStringList>

// The bank tool run as its command line runs it, in the current folder (a
// TempProgramFolder, whose Config.ini holds the test key), with what it
// prints kept for the test to read.
class BankToolRunner
{
public:
    // Returns the tool's exit code; its output is added to `out` and `err`.
    int run(const QStringList& arguments);

    // The first value of `sql` on the bank the store has open; -1 when the
    // statement fails or returns no row.
    int count(const QString& sql) const;

    // Writes <folder>/Config.ini holding only [Data] DBKey=`key`, the folder
    // made when missing: a second program folder for a key of its own.
    static bool writeKeyConfig(const QString& folder, const QString& key);

    QString out;
    QString err;
};
