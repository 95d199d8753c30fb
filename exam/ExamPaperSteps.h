#pragma once

#include "PaperAssembly.h"

#include <QList>
#include <QPointer>
#include <QString>

class HelpDialog;
class MainQuestion;
class MyMessageBox;
class NewTalkExamCell;
class PaperNumbering;
class PaperPart;
class QLabel;
class QWidget;
class QuestionTypeTipDialog4;
class SqliteClass;
class ViewReport;

// The steps every exam window takes the same way with its paper, its answer
// card and its dialogs, whatever rules it keeps for moving about.
namespace ExamPaperSteps {

// The type records of the open bank.
PaperAssembly::TypeLookup storeTypes(SqliteClass& store);
// Frees the drawn questions and the parts themselves.
void freeParts(const QList<PaperPart*>& parts);
MainQuestion* questionAt(const QList<PaperPart*>& parts, int part, int index);

// Numbers a drawn list and adds one button per question to the card, the
// first at `labelIndex`; returns the index after the last.
int placeOnCard(PaperNumbering& numbering, NewTalkExamCell* card, int queTypeId,
                const QList<MainQuestion*>& questions, int labelIndex);
// Keeps the answer and its state on the shown question; false without one.
bool recordAnswer(MainQuestion* shown, const QString& answer, int state);

// The submission question, naming the number of every question without an
// answer, the shown one (orange on the card) included.
QString submitQuestion(const QList<PaperPart*>& parts, const QList<NewTalkExamCell*>& cards);
// Colours each card by the grading, switches the legend to the graded one
// and opens the result counts.
QuestionTypeTipDialog4* showGrading(const QList<PaperPart*>& parts, const QList<NewTalkExamCell*>& cards,
                                    QLabel* legend);
// Stores the exam record of paper mode 0, 1 or 2 through an unseen report
// viewer on `store`, created when there is none: 0 when stored (or, for a
// mode that keeps no record, nothing to store), -1 with the store's reason
// in `error`. A viewer that failed is dropped, so that the next try writes
// its report into a fresh one, as the first did.
int storeRecord(SqliteClass& store, QPointer<ViewReport>& viewer, const QList<PaperPart*>& parts, int paperMode,
                QString* error = nullptr);

// Replaces the help dialog with one on `part`'s description.
void openHelp(QPointer<HelpDialog>& help, const PaperPart* part);
// The empty-paper message; `window` closes when it is dismissed.
void showPaperEmpty(MyMessageBox*& box, QWidget* window);

} // namespace ExamPaperSteps
