#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class PaperPart;
class SqliteClass;
class TempProgramFolder;

// The exam pages' test set-up: a program folder with the sample bank open
// in a store, and a stand-in exam room that records what the pages open.
namespace ExamPagesFixture {

// Config.ini gets `extraConfig` after the test defaults. The bank opens in
// a store of the test's own (store()), beside the program's, for pages that
// reach only the store they are handed. Null when it could not be opened.
std::unique_ptr<TempProgramFolder> openSampleBank(const QString& extraConfig = QString());
// The same in the program's store, for windows whose helpers still reach it.
std::unique_ptr<TempProgramFolder> openSampleBankInProgramStore(const QString& extraConfig = QString());
// The store the bank is open in.
SqliteClass& store();
void closeBank();
// The practice, review and exam pages plugged into the shell on the test
// store, as the program's start does.
void installStudyPages();

// One opened stand-in window, as the pages asked for it.
struct Opened
{
    QString entry;     // "talk", "mock" or "predicted"
    int kind = -1;     // dialogue kind, or the paper id
    int mode = -1;
    QString colour;
    QList<QPair<int, int>> rows;   // (type id, count) of a mock exam
    QPointer<QWidget> window;
};

// Plugs in the stand-in: a plain widget that clears the one-exam-window
// flag when it is closed.
void recordExamRooms();
QList<Opened>& opened();

// Runs one SQL statement on the open bank; the first column of the first
// row, or an empty text.
QString query(const QString& sql);
void setEditionCode(const QString& code);

// The text of the message box of a page, empty when none was shown.
QString messageOf(QWidget* box);

} // namespace ExamPagesFixture
