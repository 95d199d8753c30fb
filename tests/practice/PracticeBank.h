#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class MainQuestion;
class QuestionType;
class SqliteClass;

// A small enciphered bank for the question-cell tests, opened on a store of
// the test's own (handed to the cells) and on the program's store (which
// the review schedule follows), and question records built to match its
// rows:
//   1  A1 single choice, right answer "B", options A to D
//   2  X multiple choice, right answer "A C", options A to D
//   3, 4  one B1 group, right answers "B" and "a", options A to E
//   5  fill-in, accepted answers "甲||乙||丙"
//   6  true/false, right answer "A" ("正确"/"错误")
//   7  free text, right answer "要点"
//   8  A1 single choice whose right answer "Z" names no option
namespace PracticeBank {

// Writes data/MedicalDB.db under the current program folder and opens it.
bool open(const QString& programFolder);
// Opens the bank written by open() again.
bool reopen(const QString& programFolder);
// The test's own store: what the cells are handed, and what the reads
// below look at. Not opened before open().
SqliteClass& store();
// Closes the bank on both stores.
void close();

struct Stored
{
    QString status;
    QString answer;
    QString time;
    QString fav;
    QString note;
};
Stored stored(int queId);
// Journal rows of one question, of one type ("001", "004", "005").
int journalCount(int queId, const QString& type);
int journalCount();

// The type record of an id (1, 2, 3, 4, 6, 7, 10, 11, 12, 14, 16); owned here.
QuestionType* type(int typeId);

// A group of the given type holding the bank's questions `queIds`, with
// the bank's texts, answers and options and no user state.
MainQuestion* group(int typeId, const QList<int>& queIds, const QString& stem = QString());

} // namespace PracticeBank
