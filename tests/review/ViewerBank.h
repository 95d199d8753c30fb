#pragma once

#include <QString>
#include <QStringList>

class SqliteClass;

// A small enciphered bank for the report viewer and the report pages,
// written under the current program folder and opened through the store:
//   types 1 "A1型题" (tip "A1说明") and 3 "A3型题" (tip "A3说明");
//   section 5: group 50 (type 1, one question 501 with options A and B),
//              group 51 (type 3, stem "共用题干", questions 511 to 513);
//   section 6: group 60 (type 3, one question 601);
//   ConfigTable: the exam-date row (V5 empty) and a record numbered 9;
//   examOutline: empty unless `outline` rows are given ("id|title|text|content").
namespace ViewerBank {

// Writes the bank into `programFolder`'s "data" folder, opening nothing.
bool write(const QString& programFolder, const QStringList& outline = QStringList(),
           const QStringList& extraStatements = QStringList());
// Writes it and opens it in the program's store.
bool open(const QString& programFolder, const QStringList& outline = QStringList(),
          const QStringList& extraStatements = QStringList());

// Rows of ConfigTable with a positive V5 in `store`'s bank, as "V5|V2|V4",
// by V5 as a number.
QStringList examRecords(SqliteClass& store);
QString examReport(SqliteClass& store, int number);
// Runs one statement on `store`'s bank; false on failure.
bool exec(SqliteClass& store, const QString& statement);

} // namespace ViewerBank
