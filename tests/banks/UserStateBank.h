#pragma once

#include <QString>
#include <QStringList>

// A small enciphered bank with the user's own state in it, for the reading
// and writing tests of the store:
//
//   subjects 1 内科学 and 2 外科学; chapters 10 and 11 under 1 (chapter 10
//   owns no group); sections 101 (ord 1), 100 (ord 2), 102 (ord 3, empty)
//   under 10, and 110 under 11.
//   section 101: group 1001 (type 3: questions 3, 1, and 2 deleted), groups
//     1002 (question 4) and 1000 (question 5) of type 1, group 1003 (type 7:
//     questions 6, 7), group 1004 (type 9, which tQueType lacks: question 8),
//     group 1005 (type 1, only the deleted question 9).
//   section 100: group 2000 (type 4: questions 20, 21), group 2001 (type 6:
//     question 22), group 2002 (type 1: question 23, deleted but answered
//     latest of all).
//   section 110: group 3000 (type 2: question 30), group 3001 (type 11:
//     question 31).
//   Statuses: right 5, 8, 20; wrong 4, 6, 30; shown 3; empty time on 1.
//   An exam outline three levels deep, three predicted papers, sysConfig and
//   ConfigTable rows (the exam date and records 1 to 3).
namespace UserStateBank {

// The tables, in the bank format's column order.
QStringList schema();
// The rows described above.
QStringList rows();

// Writes <dataFolder>/MedicalDB.db, enciphered with the current Config.ini's
// key, with `extra` statements run after the rows.
bool create(const QString& dataFolder, const QStringList& extra = QStringList());

} // namespace UserStateBank
