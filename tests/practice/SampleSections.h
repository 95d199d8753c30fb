#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QWidget;
class SqliteClass;

// The sample bank in the current test program folder, opened on a store of
// the test's own (handed to the pages) and on the program's store (which
// the review schedule follows), and small reads of its sections for the
// practice tests.
namespace SampleSections {

// Installs the sample bank into `programFolder`/data, opens it and loads
// the question types.
bool open(const QString& programFolder);
// The test's own store: what the pages are handed, and what the reads and
// writes below use. Not opened before open().
SqliteClass& store();
// Opens the test's own store on the bank already in `programFolder`/data
// (a main window's, say).
bool openOwnStore(const QString& programFolder);
// Closes the bank on both stores.
void close();

// Ids of a section's questions in the order the practice page shows them.
QList<int> questionIds(int cateId);

// First column of the first row of a statement, as an int (-1 on failure).
int number(const QString& sql, const QVariantList& values = {});

// Questions of a section with an answer, a favourite, a note.
int answered(int cateId);
int favourites(int cateId);
int notes(int cateId);

// Answers, marks and annotates the first `count` questions of a section.
void practise(int cateId, int count, bool favourite = false, bool note = false);

// The visible top-level widget of a class, or null.
QWidget* shownWindow(const char* className);
// Texts of every label inside `widget`.
QStringList labelTexts(QWidget* widget);

} // namespace SampleSections
