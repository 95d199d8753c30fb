#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class SqliteClass;

// Builds small bank files for the store tests through the store's own driver,
// on a connection of its own. Keyed files use the [Data] DBKey of the
// current Config.ini.
namespace BankFixture {

enum Keying { Keyed, Plain };

// Runs `statements` on `file` (created when missing). False on the first
// failure, with the reason in *error when given.
bool run(const QString& file, const QStringList& statements, Keying keying = Keyed,
         QString* error = nullptr);

// A store of the test's own on `dataFolder`'s "MedicalDB.db", opened with
// the [Data] DBKey as the program opens its bank, question types loaded,
// data folder set. It has a connection of its own beside the program's
// store, so a page handed it never reads the global one. Null when the bank
// does not open, the reason in *error when given.
std::unique_ptr<SqliteClass> openStore(const QString& dataFolder, QString* error = nullptr);

// The store's tables with a few rows: two question types, one category,
// one group with one question and two options, one sysConfig row.
QStringList smallBank();

} // namespace BankFixture
