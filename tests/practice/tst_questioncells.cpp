/*
 * Checks the question cells of the practice, search and exam pages against a small bank created
 * afresh for each test. A test takes a group from PracticeBank, fills a cell with it, clicks or
 * types in its children, then compares three things: the signal sent, what the cell shows, and the
 * stored record with its journal count. In the expected values status 0 means unanswered, 1
 * answered without judgement, 2 wrong and 3 right. Practice mode stores answers, whereas search
 * results and exam papers are judged and reported but leave the bank alone. The group has to
 * outlive the cell, which is given a plain pointer to it.
 */
#include "B1CellForm.h"
#include "B1CellOptionForm.h"
#include "BLANKCellForm.h"
#include "MainQuestion.h"
#include "NavigationForm.h"
#include "WindowPlacement.h"
#include "NoteDialog.h"
#include "PlainAnswerCell.h"
#include "PracticeBank.h"
#include "QuestionAnswerCellForm.h"
#include "QuestionCellForm.h"
#include "SIMPLE_CASE_EXPLAINECellForm.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "YNCellForm.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

// The button tests look for this same text inside the style sheets.
const QString kSkin = QStringLiteral("80,153,2,255");
using Group = std::unique_ptr<MainQuestion>;

// Options are widgets placed in column 0 of the table. The cast gives null if that place holds
// something else, and the helpers below use the result unchecked, so the index must name an
// existing option.
QuestionAnswerCellForm* row(QuestionCellForm* cell, int i)
{
    auto* table = cell->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"));
    return qobject_cast<QuestionAnswerCellForm*>(table->cellWidget(i, 0));
}

// Clicks the text label inside the row and not the row itself, so picking has to work on the words
// of the option.
void clickRow(QuestionCellForm* cell, int i)
{
    QTest::mouseClick(row(cell, i)->findChild<QLabel*>(QStringLiteral("label_text")), Qt::LeftButton);
}

// The mark a row draws: "right", "wrong" or "".
QString drawnMark(QuestionCellForm* cell, int i)
{
    // The mark exists just as a picture in the label's style sheet. That makes it distinct from
    // resultMark, which can hold a verdict that is not drawn yet.
    const QString sheet = row(cell, i)->findChild<QLabel*>(QStringLiteral("label_right"))->styleSheet();
    if (sheet.contains(QLatin1String("right.png")))
        return QStringLiteral("right");
    if (sheet.contains(QLatin1String("error.png")))
        return QStringLiteral("wrong");
    return QString();
}

// Returns row indexes in ascending order, so expected lists must be ascending too, whatever order
// the user picked in.
QList<int> checkedRows(QuestionCellForm* cell)
{
    QList<int> rows;
    auto* table = cell->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"));
    for (int i = 0; i < table->rowCount(); ++i) {
        if (row(cell, i)->isChecked() == 1)
            rows << i;
    }
    return rows;
}

// Judges visibility relative to the parent, so it also works for a cell that has not been put on
// screen. An unknown name counts as not shown, so a negative check cannot reveal a misspelt name.
bool shown(QWidget* parent, const char* name)
{
    auto* w = parent->findChild<QWidget*>(QString::fromLatin1(name));
    return w && w->isVisibleTo(parent);
}

QPushButton* button(QWidget* parent, const char* name)
{
    return parent->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Note editors are separate windows, not children of the cell. The visibility test leaves out
// those that are closed but still waiting to be deleted.
QList<NoteDialog*> openNoteDialogs()
{
    QList<NoteDialog*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<NoteDialog*>(w); d && d->isVisible())
            found << d;
    }
    return found;
}

// Passed as int in the test data, since a test column needs a type known to Qt's meta-type system.
// FreeText has no case of its own in makeCell and is served by the default branch.
enum Kind { Choice, B1Row, FillIn, TrueFalse, FreeText };

// A cell of each kind set up in practice mode on its bank question; the
// returned widget owns the cell.
QWidget* makeCell(int kind, Group& group, int* queId)
{
    // The caller owns the group as well as the cell and declares the group first, so that it is
    // destroyed last. queId must name the question that the signals and stored records will be
    // about.
    switch (kind) {
    case Choice: {
        group.reset(PracticeBank::group(1, {1}));
        auto* cell = new QuestionCellForm(PracticeBank::store());
        cell->setSkinColor(kSkin);
        SubQuestion* q = group->subQuestions.first();
        // The trailing 0 selects practice mode, in which answers are stored; 1 marks a search
        // result.
        cell->setQuestionData(1, group.get(), q, q->options, 0);
        *queId = 1;
        return cell;
    }
    case B1Row: {
        group.reset(PracticeBank::group(7, {3, 4}));
        auto* cell = new B1CellForm(PracticeBank::store());
        cell->setSkinColor(kSkin);
        // Here it is the first argument that selects the mode, 0 for practice and 2 for an exam
        // paper. The last one is not the search flag of the other cells.
        cell->setQuestion(0, QStringLiteral("1"), 1, group.get(), 0);
        *queId = 3;
        return cell;
    }
    case FillIn: {
        group.reset(PracticeBank::group(10, {5}));
        auto* cell = new BLANKCellForm(PracticeBank::store());
        cell->setSkinColor(kSkin);
        cell->setQuestion(1, group.get(), 0);
        *queId = 5;
        return cell;
    }
    case TrueFalse: {
        group.reset(PracticeBank::group(11, {6}));
        auto* cell = new YNCellForm(PracticeBank::store());
        cell->setSkinColor(kSkin);
        cell->setQuestion(1, group.get(), 0);
        *queId = 6;
        return cell;
    }
    default: {
        group.reset(PracticeBank::group(12, {7}));
        auto* cell = new SIMPLE_CASE_EXPLAINECellForm(PracticeBank::store());
        cell->setSkinColor(kSkin);
        cell->setQuestion(1, group.get(), 0);
        *queId = 7;
        return cell;
    }
    }
}

// Adds to the table of the test being prepared, so it has to be called from within a _data
// function.
void addKinds()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("choice") << int(Choice);
    QTest::newRow("B1 row") << int(B1Row);
    QTest::newRow("fill-in") << int(FillIn);
    QTest::newRow("true/false") << int(TrueFalse);
    QTest::newRow("free text") << int(FreeText);
}

} // namespace

class TstQuestionCells : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void singleChoicePicks_data();
    void singleChoicePicks();
    void multipleChoicePicks();
    void choiceRestore_data();
    void choiceRestore();
    void rightAnswerNamingNoOption();
    void choiceModesStoreNothing_data();
    void choiceModesStoreNothing();
    void letterShortcuts();
    void favourite_data();
    void favourite();
    void note_data();
    void note();
    void noteEditorCloseAndEscape_data();
    void noteEditorCloseAndEscape();
    void trueFalse_data();
    void trueFalse();
    void trueFalseRestore();
    void fillIn_data();
    void fillIn();
    void freeText_data();
    void freeText();
    void b1Choices();
    void b1RestoreAndModes();
    void answerLinesClearOfPullTab_data();
    void answerLinesClearOfPullTab();

private:
    // Replaced before each test and released after it. The favourite test also needs its path to
    // open the same bank again.
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TstQuestionCells::answerLinesClearOfPullTab_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("fill-in") << int(FillIn);
    QTest::newRow("true/false") << int(TrueFalse);
    QTest::newRow("free text") << int(FreeText);
}

void TstQuestionCells::answerLinesClearOfPullTab()
{
    QFETCH(int, kind);
    // The sidebar's pull-tab lies over the left edge of the page, where the
    // cells start.
    NavigationForm sidebar(*TestStore::shared());
    const int tabWidth = sidebar.findChild<QPushButton*>(QStringLiteral("pushButton_hover"))->maximumWidth();
    // With a width of zero the comparison at the end would hold for lines at the very edge and
    // prove nothing.
    QVERIFY(tabWidth > 0);

    Group group;
    int queId = 0;
    std::unique_ptr<QWidget> cell(makeCell(kind, group, &queId));
    // The width is fixed by hand and the height follows the cell's own hint, so the layout is the
    // same on different screens.
    cell->resize(900, cell->sizeHint().height());
    // Opens the answer lines before the window appears, so that they take part in its first
    // layout. The cast holds for the three kinds listed in the data.
    qobject_cast<PlainAnswerCell*>(cell.get())->showAnswer();
    cell->show();
    // Positions are dependable once the window is exposed and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(cell.get()));
    for (const char* name : {"label_rigthanswer", "textEdit_prompt"}) {
        auto* line = cell->findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(line && line->isVisible(), name);
        // mapTo converts the line's corner into the cell's coordinates, however deeply it is
        // nested. The line may start exactly at the tab's edge but not before it.
        QVERIFY2(line->mapTo(cell.get(), QPoint(0, 0)).x() >= tabWidth, name);
    }
}

// Runs before each test function and each data row, so journal counts start from zero every time.
void TstQuestionCells::init()
{
    m_folder.reset(new TempProgramFolder);
    QVERIFY(m_folder->isValid());
    QVERIFY(PracticeBank::open(m_folder->path()));
}

void TstQuestionCells::cleanup()
{
    // The order matters: open editors are closed, their deferred deletes are delivered, then the
    // bank is closed and its folder goes last. An editor left open would be found by
    // openNoteDialogs in the next test.
    for (NoteDialog* d : openNoteDialogs())
        d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PracticeBank::close();
    m_folder.reset();
}

void TstQuestionCells::singleChoicePicks_data()
{
    QTest::addColumn<bool>("atOnce");
    QTest::newRow("answer shown at once") << true;
    QTest::newRow("answer kept back") << false;
}

// Picks the wrong option A and then the right option B. The verdict and the stored record must be
// the same in both rows of data; atOnce decides just whether the user sees them straight away.
void TstQuestionCells::singleChoicePicks()
{
    QFETCH(bool, atOnce);
    Group g(PracticeBank::group(1, {1}));
    QuestionCellForm cell(PracticeBank::store());
    cell.setSkinColor(kSkin);
    cell.setShowAnswerAtOnce(atOnce);
    SubQuestion* q = g->subQuestions.first();
    // The result tells whether an earlier answer was restored, and this question has none.
    QCOMPARE(cell.setQuestionData(5, g.get(), q, q->options, 0), false);
    cell.show();
    QSignalSpy states(&cell, &QuestionCellForm::sendState);

    clickRow(&cell, 0);
    QCOMPARE(states.size(), 1);
    // The cell was given number 5 and reports 4, the zero-based position. Status 2 means wrong,
    // and each picked letter is preceded by a space.
    QCOMPARE(states.last(), (QList<QVariant>{4, 2, QStringLiteral(" A")}));
    QCOMPARE(drawnMark(&cell, 0), atOnce ? QStringLiteral("wrong") : QString());
    QCOMPARE(drawnMark(&cell, 1), atOnce ? QStringLiteral("right") : QString());
    // The verdicts are set on the rows even when the answer is kept back: 2 on the wrong pick and
    // 3 on the right option. The drawing checks above are what depend on atOnce.
    QCOMPARE(row(&cell, 0)->resultMark(), 2);
    QCOMPARE(row(&cell, 1)->resultMark(), 3);
    QCOMPARE(shown(&cell, "widget_answer"), atOnce);
    QCOMPARE(shown(&cell, "textEdit_prompt"), atOnce);
    QCOMPARE(PracticeBank::stored(1).status, QStringLiteral("2"));
    QCOMPARE(PracticeBank::stored(1).answer, QStringLiteral(" A"));
    QVERIFY(!PracticeBank::stored(1).time.isEmpty());

    clickRow(&cell, 1);
    QCOMPARE(states.last(), (QList<QVariant>{4, 3, QStringLiteral(" B")}));
    // In a single-choice question the second pick replaces the first, and the mark on the old row
    // goes with it.
    QCOMPARE(checkedRows(&cell), QList<int>{1});
    QCOMPARE(drawnMark(&cell, 0), QString());
    QCOMPARE(drawnMark(&cell, 1), atOnce ? QStringLiteral("right") : QString());
    QCOMPARE(cell.answerState(), 3);
    QCOMPARE(PracticeBank::stored(1).status, QStringLiteral("3"));
    // One "001" journal entry per pick, so changing the answer adds an entry and does not
    // overwrite the earlier one.
    QCOMPARE(PracticeBank::journalCount(1, "001"), 2);

    // With the answer shown at once the area is open already, and this click must not close it.
    // Looking at the answer adds no journal entry either.
    QTest::mouseClick(button(&cell, "pushButton_showanswer"), Qt::LeftButton);
    QVERIFY(shown(&cell, "widget_answer"));
    QCOMPARE(cell.findChild<QLabel*>("label_rigthanswer")->text(), QStringLiteral("正确答案: B"));
    QCOMPARE(PracticeBank::journalCount(1, "001"), 2);
}

void TstQuestionCells::multipleChoicePicks()
{
    Group g(PracticeBank::group(6, {2}));
    QuestionCellForm cell(PracticeBank::store());
    cell.setSkinColor(kSkin);
    SubQuestion* q = g->subQuestions.first();
    cell.setQuestionData(1, g.get(), q, q->options, 0);
    cell.show();
    QSignalSpy states(&cell, &QuestionCellForm::sendState);

    // Question 2 is right with A and C, and a click toggles a row. The clicks give A (wrong), A C
    // (right), C after A is taken off (wrong), and finally nothing, which returns the status to 0
    // and empties the stored answer.
    const QList<int> clicks = {0, 2, 0, 2};
    const QList<int> statuses = {2, 3, 2, 0};
    const QStringList answers = {" A", " A C", " C", ""};
    for (int i = 0; i < clicks.size(); ++i) {
        clickRow(&cell, clicks.at(i));
        QCOMPARE(states.last(), (QList<QVariant>{0, statuses.at(i), answers.at(i)}));
        QCOMPARE(PracticeBank::stored(2).status, QString::number(statuses.at(i)));
        QCOMPARE(PracticeBank::stored(2).answer, answers.at(i));
    }
    // The click that empties the answer is journaled like the others.
    QCOMPARE(PracticeBank::journalCount(2, "001"), 4);
    // A multiple choice is reported at each click but shows no mark or answer by itself, since
    // further picks may follow.
    QCOMPARE(drawnMark(&cell, 0), QString());
    QVERIFY(!shown(&cell, "widget_answer"));
}

// An earlier answer is read by its letters, so " A C" and "CA" check the same rows and both count
// as right. " Z" names no option: nothing is checked, yet the question counts as answered wrongly
// and not as unanswered.
void TstQuestionCells::choiceRestore_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("mark");

    QTest::newRow("single right") << 1 << " B" << QList<int>{1} << 3 << "right";
    QTest::newRow("single wrong") << 1 << " A" << QList<int>{0} << 2 << "wrong";
    QTest::newRow("single naming no option") << 1 << " Z" << QList<int>{} << 2 << "";
    QTest::newRow("single none") << 1 << "" << QList<int>{} << 0 << "";
    QTest::newRow("multiple right") << 6 << " A C" << QList<int>{0, 2} << 3 << "";
    QTest::newRow("multiple in another order") << 6 << "CA" << QList<int>{0, 2} << 3 << "";
    QTest::newRow("multiple wrong") << 6 << " B" << QList<int>{1} << 2 << "";
}

void TstQuestionCells::choiceRestore()
{
    QFETCH(int, type);
    QFETCH(QString, earlier);
    QFETCH(QList<int>, checked);
    QFETCH(int, status);
    QFETCH(QString, mark);

    const int queId = type == 1 ? 1 : 2;
    Group g(PracticeBank::group(type, {queId}));
    SubQuestion* q = g->subQuestions.first();
    // The earlier answer is put into the group in memory while the bank record stays empty. An
    // accidental write during the restore would therefore show up in the last check.
    q->userAnswer = earlier;
    QuestionCellForm cell(PracticeBank::store());
    cell.setSkinColor(kSkin);
    // Connected before the cell is filled, so a signal sent while restoring would be caught.
    QSignalSpy states(&cell, &QuestionCellForm::sendState);
    QCOMPARE(cell.setQuestionData(1, g.get(), q, q->options, 0), !earlier.isEmpty());

    QCOMPARE(checkedRows(&cell), checked);
    QCOMPARE(cell.answerState(), status);
    QCOMPARE(shown(&cell, "widget_answer"), !earlier.isEmpty());
    // first() may not be called on an empty list, and there is no row to look at in that case.
    if (!checked.isEmpty())
        QCOMPARE(drawnMark(&cell, checked.first()), mark);
    // Showing what is stored writes nothing and reports nothing.
    QCOMPARE(states.size(), 0);
    QCOMPARE(PracticeBank::journalCount(), 0);
    QCOMPARE(PracticeBank::stored(queId).status, QStringLiteral("0"));
}

// The recorded right answer of question 8 matches none of its options. A pick is still judged
// wrong and marked, but no other row may be presented as the right one.
void TstQuestionCells::rightAnswerNamingNoOption()
{
    Group g(PracticeBank::group(1, {8}));
    QuestionCellForm cell(PracticeBank::store());
    cell.setSkinColor(kSkin);
    SubQuestion* q = g->subQuestions.first();
    cell.setQuestionData(1, g.get(), q, q->options, 0);
    QSignalSpy states(&cell, &QuestionCellForm::sendState);
    clickRow(&cell, 0);
    QCOMPARE(states.last().at(1).toInt(), 2);
    QCOMPARE(drawnMark(&cell, 0), QStringLiteral("wrong"));
    QCOMPARE(drawnMark(&cell, 1), QString());
    QCOMPARE(row(&cell, 1)->resultMark(), 0);
}

void TstQuestionCells::choiceModesStoreNothing_data()
{
    QTest::addColumn<bool>("exam");
    QTest::newRow("search result") << false;
    QTest::newRow("exam paper") << true;
}

void TstQuestionCells::choiceModesStoreNothing()
{
    QFETCH(bool, exam);
    Group g(PracticeBank::group(1, {1}));
    SubQuestion* q = g->subQuestions.first();
    QuestionCellForm cell(PracticeBank::store());
    cell.setSkinColor(kSkin);
    // The numbered call sets up an exam paper and has its position 3 reported unchanged. The
    // ordinary call takes a 1-based number, so 1 is reported as 0.
    if (exam)
        cell.setNumberedQuestionData(2, QStringLiteral("7"), 3, g.get(), q, q->options);
    else
        cell.setQuestionData(1, g.get(), q, q->options, 1);
    QCOMPARE(cell.displayMode(), exam ? 1 : 2);
    QSignalSpy states(&cell, &QuestionCellForm::sendState);

    clickRow(&cell, 0);
    QCOMPARE(states.last(), (QList<QVariant>{exam ? 3 : 0, 2, QStringLiteral(" A")}));
    // An exam paper judges the pick, as the 2 in the signal shows, but does not let the user see
    // the verdict.
    QCOMPARE(drawnMark(&cell, 0), exam ? QString() : QStringLiteral("wrong"));
    QCOMPARE(PracticeBank::journalCount(), 0);
    QCOMPARE(PracticeBank::stored(1).status, QStringLiteral("0"));
    QCOMPARE(shown(&cell, "pushButton_mark"), !exam);
    QVERIFY(shown(&cell, "pushButton_error"));

    // A submitted exam paper takes no more picks.
    cell.showAnswer();
    clickRow(&cell, 1);
    // The search result accepts the second pick after its answer is shown; the exam cell ignores
    // it.
    QCOMPARE(states.size(), exam ? 1 : 2);
    if (exam) {
        QSignalSpy errors(&cell, &QuestionCellForm::sendChangeError);
        QTest::mouseClick(button(&cell, "pushButton_error"), Qt::LeftButton);
        // The second value is the id of the question and the third its text.
        QCOMPARE(errors.last(), (QList<QVariant>{1, 1, q->queText}));
    }
}

void TstQuestionCells::letterShortcuts()
{
    Group g(PracticeBank::group(1, {1}));
    SubQuestion* q = g->subQuestions.first();
    QWidget window;
    // Cells added to the layout become children of the window, which is declared after the group
    // and so destroys them while the group still exists.
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QuestionCellForm(PracticeBank::store());
    layout->addWidget(first);
    first->setSkinColor(kSkin);
    first->setQuestionData(1, g.get(), q, q->options, 1);
    window.show();
    // Shortcuts fire in the active window, so the key presses below would be lost without waiting
    // for activation.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy states(first, &QuestionCellForm::sendState);

    QTest::keyClick(&window, Qt::Key_B);
    QCOMPARE(states.size(), 1);
    QCOMPARE(states.last().at(2).toString(), QStringLiteral(" B"));
    QTest::keyClick(&window, Qt::Key_E);   // four options: no fifth letter
    QCOMPARE(states.size(), 1);

    // Two cells in one window: a letter both registered picks nothing.
    auto* second = new QuestionCellForm(PracticeBank::store());
    layout->addWidget(second);
    second->setQuestionData(2, g.get(), q, q->options, 1);
    second->show();
    QSignalSpy secondStates(second, &QuestionCellForm::sendState);
    // Qt reports a key claimed by two enabled shortcuts as ambiguous and does not activate either
    // of them, so neither cell may record a pick.
    QTest::keyClick(&window, Qt::Key_A);
    QCOMPARE(states.size(), 1);
    QCOMPARE(secondStates.size(), 0);
}

void TstQuestionCells::favourite_data()
{
    addKinds();
}

// Runs the favourite button of the five kinds of cell through on, a failed off, and a real off.
void TstQuestionCells::favourite()
{
    QFETCH(int, kind);
    Group g;
    int queId = 0;
    std::unique_ptr<QWidget> cell(makeCell(kind, g, &queId));
    QPushButton* mark = button(cell.get(), "pushButton_mark");
    QCOMPARE(mark->text(), QStringLiteral("未收藏"));

    QTest::mouseClick(mark, Qt::LeftButton);
    QCOMPARE(mark->text(), QStringLiteral("已收藏"));
    // The active state is painted in the skin colour that makeCell set.
    QVERIFY(mark->styleSheet().contains("background-color: rgba(80,153,2,255)"));
    QCOMPARE(PracticeBank::stored(queId).fav, QStringLiteral("1"));
    QCOMPARE(PracticeBank::journalCount(queId, "005"), 1);

    // A write that fails leaves the favourite as the bank has it.
    PracticeBank::store().closeDB();
    QTest::mouseClick(mark, Qt::LeftButton);
    QCOMPARE(mark->text(), QStringLiteral("已收藏"));
    // Opens the same folder again, so the bank still holds the favourite stored before the
    // failure.
    QVERIFY(PracticeBank::reopen(m_folder->path()));
    QTest::mouseClick(mark, Qt::LeftButton);
    QCOMPARE(mark->text(), QStringLiteral("未收藏"));
    QCOMPARE(PracticeBank::stored(queId).fav, QStringLiteral("0"));
    // Two entries for three clicks: the failed write left none behind.
    QCOMPARE(PracticeBank::journalCount(queId, "005"), 2);
}

void TstQuestionCells::note_data()
{
    addKinds();
}

void TstQuestionCells::note()
{
    QFETCH(int, kind);
    Group g;
    int queId = 0;
    std::unique_ptr<QWidget> cell(makeCell(kind, g, &queId));
    // Set after the cell was filled: the editor reads the bank again.
    QCOMPARE(PracticeBank::store().updateQueNote(queId, QStringLiteral("<b>粗</b>")), 0);
    QPushButton* noteButton = button(cell.get(), "pushButton_note");
    // The cell was filled before the note was written, so the button still offers to add one. The
    // editor below nevertheless has to show the stored text.
    QCOMPARE(noteButton->text(), QStringLiteral("添加笔记"));

    // Over the page that opened it and inside the screen, wherever the
    // pointer is: here the page stands in the screen's top-left corner.
    cell->move(0, 0);
    cell->show();
    QApplication::setActiveWindow(cell.get());
    QVERIFY(QTest::qWaitForWindowActive(cell.get()));
    QCursor::setPos(0, 0);
    QTest::mouseClick(noteButton, Qt::LeftButton);
    // The editor is already open when the click returns, so opening it must not block in an event
    // loop of its own.
    QList<NoteDialog*> dialogs = openNoteDialogs();
    QCOMPARE(dialogs.size(), 1);
    QPointer<NoteDialog> dialog = dialogs.first();
    QVERIFY(dialog->isModal());
    const QRect available = cell->screen()->availableGeometry();
    QVERIFY(available.contains(dialog->frameGeometry()));
    // Expects the position that WindowPlacement computes from the page, the dialog's size and the
    // usable screen. The pointer position is not among these inputs.
    QCOMPARE(dialog->pos(), WindowPlacement::over(cell->frameGeometry(), dialog->frameGeometry().size(), available));
    auto* editor = dialog->findChild<QTextEdit*>(QStringLiteral("textEdit"));
    // Tags in a note are ordinary characters and must not be rendered.
    QCOMPARE(editor->toPlainText(), QStringLiteral("<b>粗</b>"));

    editor->setPlainText(QStringLiteral("第一行\n第二行"));
    QTest::mouseClick(button(dialog, "pushButton_save"), Qt::LeftButton);
    QCOMPARE(PracticeBank::stored(queId).note, QStringLiteral("第一行\n第二行"));
    // One entry comes from the direct write at the start and one from saving in the editor.
    QCOMPARE(PracticeBank::journalCount(queId, "004"), 2);
    QCOMPARE(noteButton->text(), QStringLiteral("已有笔记"));
    // Delivers the pending delete at once, so the pointer can be checked without waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog.isNull());

    // An emptied note clears the stored one.
    QTest::mouseClick(noteButton, Qt::LeftButton);
    // value(0) yields null if no editor opened, which the next check reports properly.
    dialog = openNoteDialogs().value(0);
    QVERIFY(dialog);
    dialog->findChild<QTextEdit*>(QStringLiteral("textEdit"))->clear();
    QTest::mouseClick(button(dialog, "pushButton_save"), Qt::LeftButton);
    QCOMPARE(PracticeBank::stored(queId).note, QString());
    QCOMPARE(noteButton->text(), QStringLiteral("添加笔记"));
}

void TstQuestionCells::noteEditorCloseAndEscape_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("close button") << false;
    QTest::newRow("Escape") << true;
}

void TstQuestionCells::noteEditorCloseAndEscape()
{
    QFETCH(bool, escape);
    QPointer<NoteDialog> dialog = new NoteDialog;
    // Both flags have to be set. Masking with the pair ignores the window's other flags.
    QCOMPARE(dialog->windowFlags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
             Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    dialog->setSkinColor(QStringLiteral("1,2"));   // not four parts: ignored, no failure
    dialog->setNoteText(QStringLiteral("笔记"));
    QSignalSpy saves(dialog.data(), &NoteDialog::sendSaveNote);
    dialog->show();
    if (escape)
        QTest::keyClick(dialog.data(), Qt::Key_Escape);
    else
        QTest::mouseClick(button(dialog, "pushButton_exit"), Qt::LeftButton);
    // Escape and the close button both have to destroy the editor without sending its text to be
    // saved.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog.isNull());
    QCOMPARE(saves.size(), 0);
}

// The choice is 0 for A and 1 for B. The lower-case row shows that the right answer is compared
// without regard to case.
void TstQuestionCells::trueFalse_data()
{
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("atOnce");
    QTest::addColumn<int>("status");

    QTest::newRow("A right") << "A" << 0 << false << 3;
    QTest::newRow("B wrong, shown at once") << "A" << 1 << true << 2;
    QTest::newRow("lower-case right answer") << "a" << 0 << true << 3;
    QTest::newRow("B right") << "B" << 1 << false << 3;
}

void TstQuestionCells::trueFalse()
{
    QFETCH(QString, right);
    QFETCH(int, choice);
    QFETCH(bool, atOnce);
    QFETCH(int, status);

    Group g(PracticeBank::group(11, {6}));
    // Changes the right answer in memory before the cell is filled, so one bank question can serve
    // all the rows.
    g->subQuestions.first()->answer = right;
    YNCellForm cell(PracticeBank::store());
    cell.setShowAnswerAtOnce(atOnce);
    cell.setSkinColor(kSkin);
    cell.setQuestion(3, g.get(), 0);
    QCOMPARE(cell.findChild<QRadioButton*>("radioButton")->text(), QStringLiteral("A.正确"));
    QCOMPARE(cell.answerState(), 0);
    QSignalSpy states(&cell, &YNCellForm::sendAnswerState);

    const QString letter = choice == 0 ? QStringLiteral("A") : QStringLiteral("B");
    QTest::mouseClick(cell.findChild<QRadioButton*>(choice == 0 ? "radioButton" : "radioButton_2"), Qt::LeftButton);
    // Number 3 is reported as position 2. The letter comes without the leading space that the
    // choice cell puts before it.
    QCOMPARE(states.last(), (QList<QVariant>{2, status, letter}));
    QCOMPARE(cell.answerState(), status);
    QCOMPARE(PracticeBank::stored(6).status, QString::number(status));
    QCOMPARE(PracticeBank::stored(6).answer, letter);
    QCOMPARE(shown(&cell, "label_rigthanswer"), atOnce);
    QVERIFY(!shown(&cell, "pushButton_error"));

    // Search results: judged and reported, not stored.
    YNCellForm search(PracticeBank::store());
    search.setSkinColor(kSkin);
    search.setQuestion(1, g.get(), 1);
    QSignalSpy searchStates(&search, &YNCellForm::sendAnswerState);
    QTest::mouseClick(search.findChild<QRadioButton*>("radioButton_2"), Qt::LeftButton);
    QCOMPARE(searchStates.size(), 1);
    // The single entry belongs to the practice cell above; the search cell must not have added a
    // second.
    QCOMPARE(PracticeBank::journalCount(6, "001"), 1);
}

void TstQuestionCells::trueFalseRestore()
{
    // "B" and "b" both select the second button and are wrong here. "x" selects neither button but
    // still counts as a wrong answer, as an unknown letter does in the choice cell.
    const QStringList earlier = {"B", "b", "x"};
    const QList<int> checkedB = {1, 1, 0};
    const QList<int> states = {2, 2, 2};
    for (int i = 0; i < earlier.size(); ++i) {
        Group g(PracticeBank::group(11, {6}));
        g->subQuestions.first()->userAnswer = earlier.at(i);
        YNCellForm cell(PracticeBank::store());
        cell.setQuestion(1, g.get(), 0);
        QCOMPARE(cell.findChild<QRadioButton*>("radioButton_2")->isChecked(), bool(checkedB.at(i)));
        QVERIFY(!cell.findChild<QRadioButton*>("radioButton")->isChecked());
        QCOMPARE(cell.answerState(), states.at(i));
        // Unlike the choice cell, this one keeps the right answer hidden after restoring an
        // earlier answer.
        QVERIFY(!shown(&cell, "label_rigthanswer"));
    }
    QCOMPARE(PracticeBank::journalCount(), 0);
}

// An empty box in practice still counts as an answer for this kind and is stored, unlike in the
// free-text cell.
void TstQuestionCells::fillIn_data()
{
    QTest::addColumn<int>("searchFlag");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stores");
    QTest::newRow("practice") << 0 << "甲" << true;
    QTest::newRow("practice, empty box") << 0 << "" << true;
    QTest::newRow("search result") << 1 << "甲" << false;
}

void TstQuestionCells::fillIn()
{
    QFETCH(int, searchFlag);
    QFETCH(QString, typed);
    QFETCH(bool, stores);

    Group g(PracticeBank::group(10, {5}));
    // Tags in an earlier answer have to come back as typed characters.
    g->subQuestions.first()->userAnswer = QStringLiteral("<b>旧</b>");
    BLANKCellForm cell(PracticeBank::store());
    cell.setSkinColor(kSkin);
    cell.setSearchText(QStringLiteral("高血压"));
    cell.setQuestion(2, g.get(), searchFlag);
    auto* editor = cell.findChild<QTextEdit*>(QStringLiteral("textEdit_answer"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("<b>旧</b>"));
    // The restored text gives status 1: answered, but not judged right or wrong.
    QCOMPARE(cell.answerState(), 1);
    // The search text is coloured in the title of a search result and left plain in practice,
    // although both cells were given it.
    QCOMPARE(cell.findChild<QLabel*>("textEdit_title")->text().contains("<font color=\"#FF0000\">高血压</font>"),
             searchFlag == 1);
    QVERIFY(!shown(&cell, "label_rigthanswer"));
    // The fill-in cell reports an error in the question, as the choice cell.
    QVERIFY(shown(&cell, "pushButton_error"));
    QSignalSpy reports(&cell, &PlainAnswerCell::sendChangeError);
    QTest::mouseClick(button(&cell, "pushButton_error"), Qt::LeftButton);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().value(1).toInt(), 5);

    editor->setPlainText(typed);
    QSignalSpy states(&cell, &BLANKCellForm::sendAnswerState);
    QTest::mouseClick(button(&cell, "pushButton_showanswer"), Qt::LeftButton);
    // Asking for the answer is what submits the text. Status 1 is reported even for an empty box,
    // and number 2 becomes position 1.
    QCOMPARE(states.last(), (QList<QVariant>{1, 1, typed}));
    QVERIFY(shown(&cell, "label_rigthanswer"));
    QVERIFY(shown(&cell, "textEdit_prompt"));
    QCOMPARE(cell.findChild<QLabel*>("label_rigthanswer")->text(), QStringLiteral("正确答案: 甲,乙,丙"));
    QCOMPARE(PracticeBank::journalCount(5, "001"), stores ? 1 : 0);
    // After an empty submission status 1 is what tells the question apart from an untouched one,
    // since the stored answer is empty in both.
    QCOMPARE(PracticeBank::stored(5).status, stores ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(PracticeBank::stored(5).answer, stores ? typed : QString());
}

// The right answer is shown in the three rows, but a record is made just for typed text in
// practice.
void TstQuestionCells::freeText_data()
{
    QTest::addColumn<int>("searchFlag");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("records");
    QTest::newRow("practice") << 0 << "abc" << true;
    QTest::newRow("practice, empty box") << 0 << "" << false;
    QTest::newRow("search result") << 1 << "abc" << false;
}

void TstQuestionCells::freeText()
{
    QFETCH(int, searchFlag);
    QFETCH(QString, typed);
    QFETCH(bool, records);

    // Group type 14 is used here and 12 in makeCell, with the same question, so the cell has to
    // cope with both.
    Group g(PracticeBank::group(14, {7}));
    SIMPLE_CASE_EXPLAINECellForm cell(PracticeBank::store());
    cell.setSkinColor(kSkin);
    cell.setQuestion(4, g.get(), searchFlag);
    QVERIFY(!shown(&cell, "pushButton_error"));
    QCOMPARE(cell.answerState(), 0);
    cell.findChild<QTextEdit*>(QStringLiteral("textEdit_answer"))->setPlainText(typed);
    QSignalSpy states(&cell, &SIMPLE_CASE_EXPLAINECellForm::sendAnswerState);
    QTest::mouseClick(button(&cell, "pushButton_showanswer"), Qt::LeftButton);

    QVERIFY(shown(&cell, "label_rigthanswer"));
    QCOMPARE(states.size(), records ? 1 : 0);
    // The signal carries an empty text where the fill-in cell sends what was typed; the typed text
    // is found in the bank alone.
    if (records)
        QCOMPARE(states.last(), (QList<QVariant>{3, 1, QString()}));
    QCOMPARE(cell.answerState(), records ? 1 : 0);
    QCOMPARE(PracticeBank::journalCount(7, "001"), records ? 1 : 0);
    QCOMPARE(PracticeBank::stored(7).answer, records ? typed : QString());
}

// Two questions share five options. Each has its own row with a box, and both report under the
// number given to the cell.
void TstQuestionCells::b1Choices()
{
    Group g(PracticeBank::group(7, {3, 4}, QStringLiteral("共用备选答案")));
    B1CellForm cell(PracticeBank::store());
    cell.setSkinColor(kSkin);
    cell.setQuestion(0, QStringLiteral("9"), 9, g.get(), 0);
    QCOMPARE(cell.findChild<QTableWidget*>("tableWidget_questions")->rowCount(), 5);
    QCOMPARE(cell.rows().size(), 2);
    QSignalSpy states(&cell, &B1CellForm::sendB1State);
    B1CellOptionForm* first = cell.rows().at(0);
    B1CellOptionForm* second = cell.rows().at(1);
    auto* firstBox = first->findChild<QComboBox*>("comboBox_answer");
    // Five letters plus the prompt at index 0, so index 1 is A, 2 is B and 3 is C.
    QCOMPARE(firstBox->count(), 6);
    QCOMPARE(firstBox->itemText(0), QStringLiteral("请选择答案"));

    firstBox->setCurrentIndex(2);   // B, right
    // The number 9 is passed on unchanged, not reduced by one as in the other cells.
    QCOMPARE(states.last(), (QList<QVariant>{9, 3, QStringLiteral("B")}));
    QVERIFY(shown(first, "widget_answer"));
    QCOMPARE(PracticeBank::stored(3).status, QStringLiteral("3"));

    // The bank holds this right answer in lower case, so the comparison has to ignore case.
    second->findChild<QComboBox*>("comboBox_answer")->setCurrentIndex(1);   // A against "a"
    QCOMPARE(states.last(), (QList<QVariant>{9, 3, QStringLiteral("A")}));
    QCOMPARE(PracticeBank::stored(4).answer, QStringLiteral("A"));

    firstBox->setCurrentIndex(3);   // C, wrong
    QCOMPARE(states.last().at(1).toInt(), 2);
    QCOMPARE(cell.answerState(), 2);

    // Taking the choice back leaves the question unanswered.
    firstBox->setCurrentIndex(0);
    QCOMPARE(states.last(), (QList<QVariant>{9, 0, QString()}));
    // The second row is still right at this point, yet the cell as a whole reads as unanswered.
    QCOMPARE(cell.answerState(), 0);
    QCOMPARE(PracticeBank::stored(3).status, QStringLiteral("0"));
    QCOMPARE(PracticeBank::stored(3).answer, QString());
    // Three entries for question 3: B, then C, then the choice taken back.
    QCOMPARE(PracticeBank::journalCount(3, "001"), 3);

    // The wheel over a closed box does not choose.
    cell.show();
    // One notch downwards would move an ordinary combo box to its next entry. Here that would
    // silently store an answer while the user scrolls the page.
    QWheelEvent wheel(QPointF(5, 5), firstBox->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(firstBox, &wheel);
    QCOMPARE(firstBox->currentIndex(), 0);
    QCOMPARE(PracticeBank::journalCount(3, "001"), 3);
}

void TstQuestionCells::b1RestoreAndModes()
{
    Group g(PracticeBank::group(7, {3, 4}, QStringLiteral("共用备选答案")));
    // Spaces around the stored letter must be ignored.
    g->subQuestions.at(0)->userAnswer = QStringLiteral(" B ");
    g->subQuestions.at(1)->userAnswer = QStringLiteral("Q");   // names no letter
    B1CellForm cell(PracticeBank::store());
    cell.setSkinColor(kSkin);
    // Connected before filling because this cell, unlike the choice cell, reports a restored
    // answer. There is one signal, as the row whose text names no letter stays silent.
    QSignalSpy states(&cell, &B1CellForm::sendB1State);
    cell.setQuestion(0, QStringLiteral("2"), 2, g.get(), 0);
    QCOMPARE(states.size(), 1);
    QCOMPARE(states.last(), (QList<QVariant>{2, 3, QStringLiteral("B")}));
    QCOMPARE(cell.rows().at(0)->findChild<QComboBox*>("comboBox_answer")->currentText(), QStringLiteral("B"));
    // The unreadable answer leaves the box on its prompt.
    QCOMPARE(cell.rows().at(1)->findChild<QComboBox*>("comboBox_answer")->currentIndex(), 0);
    QVERIFY(shown(cell.rows().at(0), "widget_answer"));
    QVERIFY(!shown(cell.rows().at(0), "pushButton_error"));
    // Restored, not stored again.
    QCOMPARE(PracticeBank::journalCount(), 0);

    // Exam paper: judged and reported; nothing shown or stored; the
    // number and stem are hidden; reports flagged for a predicted paper.
    B1CellForm exam(PracticeBank::store());
    // The text "12" appears in the row's title, while the number 11 is what the signal carries.
    exam.setQuestion(2, QStringLiteral("12"), 11, g.get(), 1);
    QVERIFY(!shown(&exam, "label_id"));
    QVERIFY(!shown(&exam, "textEdit_questiontypename"));
    B1CellOptionForm* examRow = exam.rows().at(1);
    QVERIFY(examRow->findChild<QLabel*>("label_title")->text().startsWith(QStringLiteral("(12) ")));
    QSignalSpy examStates(&exam, &B1CellForm::sendB1State);
    examRow->findChild<QComboBox*>("comboBox_answer")->setCurrentIndex(2);
    // The right answer of question 4 is "a", so B is judged wrong and reported, though the row
    // shows nothing of it yet.
    QCOMPARE(examStates.last(), (QList<QVariant>{11, 2, QStringLiteral("B")}));
    QVERIFY(!shown(examRow, "widget_answer"));
    QCOMPARE(PracticeBank::journalCount(), 0);
    QSignalSpy errors(&exam, &B1CellForm::sendChangeError);
    QVERIFY(shown(examRow, "pushButton_error"));
    QTest::mouseClick(button(examRow, "pushButton_error"), Qt::LeftButton);
    QCOMPARE(errors.last(), (QList<QVariant>{1, 4, g->subQuestions.at(1)->queText}));
    // Called on the cell, this must open the answer area of the row, as happens when a paper is
    // submitted.
    exam.showAnswer();
    QVERIFY(shown(examRow, "widget_answer"));
    QVERIFY(!shown(examRow, "textEdit_prompt"));   // no explanation
}

// The moc include after this line has to carry the name of this source file, because the test
// class with its Q_OBJECT is defined here and not in a header.
QTEST_MAIN(TstQuestionCells)
#include "tst_questioncells.moc"
