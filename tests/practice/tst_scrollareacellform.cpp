/*
 * Drives the view that shows one question group at a time, in its review, search and exam uses.
 * Each test builds a group from bank question ids, hands the view a raw pointer, then finds child
 * widgets by object name to click and read them. Results are read from the view's current state,
 * its sendScrollState signal, and the answers and journal rows in the bank. State 0 means
 * unanswered, 1 answered but ungraded, 2 wrong and 3 right.
 */
#include "B1CellForm.h"
#include "B1CellOptionForm.h"
#include "BLANKCellForm.h"
#include "ConfigFile.h"
#include "MainQuestion.h"
#include "PracticeBank.h"
#include "QuestionAnswerCellForm.h"
#include "QuestionCellForm.h"
#include "ScrollAreaCellForm.h"
#include "ServiceDialogFactory.h"
#include "SIMPLE_CASE_EXPLAINECellForm.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "YNCellForm.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

const QString kSkin = QStringLiteral("80,153,2,255");
using Group = std::unique_ptr<MainQuestion>;

// The bank question shown for each type id.
QList<int> questionsOf(int type)
{
    // Type 7 gets two questions, so a test can answer its first row and look at its last. Types
    // 12, 14 and 16 share question 7 through the default, as does the unknown type 9, which still
    // needs a group to pass in.
    switch (type) {
    case 1: case 2: case 3: case 4: return {1};
    case 6: return {2};
    case 7: return {3, 4};
    case 10: return {5};
    case 11: return {6};
    default: return {7};
    }
}

// isVisibleTo asks whether the child would appear if the parent were shown, so this works for
// views that are not on screen. A name that is not found counts as not shown, so a negated check
// passes for an absent widget too.
bool shown(QWidget* parent, const char* name)
{
    auto* w = parent->findChild<QWidget*>(QString::fromLatin1(name));
    return w && w->isVisibleTo(parent);
}

// Options are widgets set into column 0 of the table, and the click goes to the text label inside
// one of them. Rows count from 0, so row 1 is the second choice; the row must exist.
void clickOption(QWidget* cell, int row)
{
    auto* table = cell->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"));
    auto* option = qobject_cast<QuestionAnswerCellForm*>(table->cellWidget(row, 0));
    QTest::mouseClick(option->findChild<QLabel*>(QStringLiteral("label_text")), Qt::LeftButton);
}

// Answers the shown question the way a user would: the second choice, the
// second letter, or a typed text and "显示答案".
void answer(QWidget* cell)
{
    if (qobject_cast<QuestionCellForm*>(cell)) {
        clickOption(cell, 1);
    } else if (auto* b1 = qobject_cast<B1CellForm*>(cell)) {
        // Only the first row is answered, so the group's other question stays open. Index 2 is the
        // second letter because the letters begin at index 1.
        b1->rows().first()->findChild<QComboBox*>(QStringLiteral("comboBox_answer"))->setCurrentIndex(2);
    } else if (qobject_cast<YNCellForm*>(cell)) {
        QTest::mouseClick(cell->findChild<QRadioButton*>(QStringLiteral("radioButton_2")), Qt::LeftButton);
    } else {
        // QTest sends the click to the button itself, so it arrives even in exam papers, where the
        // button is hidden.
        cell->findChild<QTextEdit*>(QStringLiteral("textEdit_answer"))->setPlainText(QStringLiteral("答"));
        QTest::mouseClick(cell->findChild<QPushButton*>(QStringLiteral("pushButton_showanswer")), Qt::LeftButton);
    }
}

// What a choice cell shows: the visible parts with their texts, and each
// option row's letter, check, mark and mode.
QStringList choiceCellLook(QWidget* cell)
{
    QStringList look;
    // A QLabel gives its visibility and text, another widget only its visibility: a visible
    // label_id reading 2 becomes "label_id 1 2".
    for (const char* name : {"label_id", "label_typename", "textEdit_questiontypename", "textEdit_title",
                             "widget_answer", "label_rigthanswer", "textEdit_prompt", "pushButton_error"}) {
        auto* w = cell->findChild<QWidget*>(QString::fromLatin1(name));
        auto* label = qobject_cast<QLabel*>(w);
        look << QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(name)).arg(w->isVisibleTo(cell))
                    .arg(label ? label->text() : QString());
    }
    auto* table = cell->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"));
    for (int i = 0; i < table->rowCount(); ++i) {
        auto* row = qobject_cast<QuestionAnswerCellForm*>(table->cellWidget(i, 0));
        look << QStringLiteral("row %1 %2 %3 %4 %5 %6")
                    .arg(row->optionKey()).arg(row->index()).arg(row->isChecked()).arg(row->resultMark())
                    .arg(row->answerMode()).arg(table->rowHeight(i));
    }
    // Shortcuts left over from an earlier question would raise this count.
    look << QStringLiteral("keys %1").arg(cell->findChildren<QShortcut*>().size());
    return look;
}

} // namespace

// Stands in for the data services' feedback dialog.
class FakeFeedback : public QWidget
{
    Q_OBJECT
public:
    // Both ids start at -1, which no row of errorReportFlag expects, so a dialog whose slot was
    // not called fails the comparison.
    int conType = -1;
    int queId = -1;
    QString text;
public slots:
    // The opener returns this dialog as a plain QWidget and the class is local to the test, so the
    // form can reach the slot only by name through the meta-object. Its name and argument types
    // must therefore stay as they are.
    void setQuestionInfo(int type, int id, const QString& questionText)
    {
        conType = type;
        queId = id;
        text = questionText;
    }
};

// Qt Test runs the private slots. One ending in _data fills the table for the test of the same
// name, which then runs once per row, with init before and cleanup after each run.
class TstScrollAreaCellForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cellOfEachType_data();
    void cellOfEachType();
    void addReplacesAndDeletes();
    void reviewAnswersStoreAndRelay();
    void searchModeStoresNothing();
    void currentStateAfterAnswers_data();
    void currentStateAfterAnswers();
    void submittedPaperRevealsLaterQuestions();
    void examAnswersStoreNothing_data();
    void examAnswersStoreNothing();
    void refilledChoiceCellShowsLikeANewOne_data();
    void refilledChoiceCellShowsLikeANewOne();
    void errorReportFlag_data();
    void errorReportFlag();
    void questionAreaStyle_data();
    void questionAreaStyle();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
};

// A new folder and bank for each run let tests expect a journal count of 0 without clearing
// anything. If the bank does not open, Qt Test skips the test body.
void TstScrollAreaCellForm::init()
{
    m_folder.reset(new TempProgramFolder);
    QVERIFY(PracticeBank::open(m_folder->path()));
}

void TstScrollAreaCellForm::cleanup()
{
    // Closing comes first because the bank was opened on the path of the folder that the next line
    // destroys.
    PracticeBank::close();
    m_folder.reset();
}

void TstScrollAreaCellForm::cellOfEachType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("cellClass");
    QTest::newRow("A1") << 1 << "QuestionCellForm";
    QTest::newRow("A3") << 3 << "QuestionCellForm";
    QTest::newRow("X") << 6 << "QuestionCellForm";
    QTest::newRow("B1") << 7 << "B1CellForm";
    QTest::newRow("fill-in") << 10 << "BLANKCellForm";
    QTest::newRow("true/false") << 11 << "YNCellForm";
    QTest::newRow("12") << 12 << "SIMPLE_CASE_EXPLAINECellForm";
    QTest::newRow("16") << 16 << "SIMPLE_CASE_EXPLAINECellForm";
    QTest::newRow("unknown type") << 9 << "";
}

void TstScrollAreaCellForm::cellOfEachType()
{
    QFETCH(int, type);
    QFETCH(QString, cellClass);
    Group g(PracticeBank::group(type, questionsOf(type)));
    ScrollAreaCellForm view;
    view.setStore(PracticeBank::store());
    view.setSkinColor(kSkin, 1);
    view.addQuestion(g.get(), 0, 0);
    QWidget* cell = view.currentCell();
    // Without a cell the left side is a null QString, which compares equal to the empty class name
    // in the unknown type's row.
    QCOMPARE(cell ? QString::fromLatin1(cell->metaObject()->className()) : QString(), cellClass);
    QCOMPARE(view.shownType(), type);
    QCOMPARE(view.currentState(), 0);
    view.showCurrentAnswer();   // no cell: nothing to reveal, no failure
}

void TstScrollAreaCellForm::addReplacesAndDeletes()
{
    Group first(PracticeBank::group(1, {1}));
    Group second(PracticeBank::group(10, {5}));
    ScrollAreaCellForm view;
    view.setStore(PracticeBank::store());
    auto* contents = view.findChild<QWidget*>(QStringLiteral("scrollAreaWidgetContents"));
    QVERIFY(contents);
    view.addQuestion(first.get(), 0, 0);
    // QPointer turns null when the cell is destroyed. Nothing in this test processes events
    // between the calls, so a merely deferred deletion would leave it set and fail the checks
    // below.
    QPointer<QWidget> old = view.currentCell();
    QVERIFY(old);
    QCOMPARE(old->parentWidget(), contents);

    view.addQuestion(second.get(), 1, 0);
    QVERIFY(old.isNull());
    QCOMPARE(contents->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(QString::fromLatin1(view.currentCell()->metaObject()->className()), QStringLiteral("BLANKCellForm"));

    old = view.currentCell();
    view.addQuestion(first.get(), 2, 0);
    QVERIFY(old.isNull());
    old = view.currentCell();
    view.clearQuestions();
    QVERIFY(old.isNull());
    QVERIFY(!view.currentCell());
    QCOMPARE(view.currentState(), 0);
}

void TstScrollAreaCellForm::reviewAnswersStoreAndRelay()
{
    Group g(PracticeBank::group(1, {1}));
    ScrollAreaCellForm view;
    view.setStore(PracticeBank::store());
    view.setSkinColor(kSkin, 1);
    QSignalSpy states(&view, &ScrollAreaCellForm::sendScrollState);
    view.addQuestion(g.get(), 2, 0);
    QCOMPARE(view.currentCell()->findChild<QLabel*>("label_id")->text(), QStringLiteral("3"));
    clickOption(view.currentCell(), 0);
    // The signal carries index, state and answer. Question 1 is right with its second option, as
    // currentStateAfterAnswers expects, so clicking the first gives state 2. A choice answer
    // begins with a blank.
    QCOMPARE(states.last(), (QList<QVariant>{2, 2, QStringLiteral(" A")}));
    QCOMPARE(view.currentState(), 2);
    QCOMPARE(PracticeBank::stored(1).answer, QStringLiteral(" A"));
    QCOMPARE(PracticeBank::journalCount(1, "001"), 1);
}

void TstScrollAreaCellForm::searchModeStoresNothing()
{
    ScrollAreaCellForm view;
    view.setStore(PracticeBank::store());
    view.setFindText(QStringLiteral("高血压"));
    const QList<int> types = {1, 7, 10, 11, 12};
    for (int type : types) {
        // The group is freed at the end of each pass while its cell is still in the view, so the
        // loop relies on the next addQuestion replacing that cell without reading the old group.
        Group g(PracticeBank::group(type, questionsOf(type)));
        view.addQuestion(g.get(), 0, 1);
        QWidget* cell = view.currentCell();
        QVERIFY(cell);
        answer(cell);
    }
    QCOMPARE(PracticeBank::journalCount(), 0);

    Group fillIn(PracticeBank::group(10, {5}));
    view.addQuestion(fillIn.get(), 0, 1);
    auto* cell = qobject_cast<BLANKCellForm*>(view.currentCell());
    QCOMPARE(cell->displayMode(), 2);
    QVERIFY(cell->findChild<QLabel*>("textEdit_title")->text().contains("<font color=\"#FF0000\">高血压</font>"));
}

// Choice, B1 and true/false answers are graded and give 2 or 3; fill-in and free text only count
// as answered and give 1.
void TstScrollAreaCellForm::currentStateAfterAnswers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("state");
    QTest::newRow("A1, right") << 1 << 3;
    QTest::newRow("X, wrong") << 6 << 2;
    QTest::newRow("B1, right") << 7 << 3;
    QTest::newRow("fill-in") << 10 << 1;
    QTest::newRow("true/false, wrong") << 11 << 2;
    QTest::newRow("free text 12") << 12 << 1;
    QTest::newRow("free text 14") << 14 << 1;
    QTest::newRow("free text 16") << 16 << 1;
}

void TstScrollAreaCellForm::currentStateAfterAnswers()
{
    QFETCH(int, type);
    QFETCH(int, state);
    Group g(PracticeBank::group(type, questionsOf(type)));
    ScrollAreaCellForm view;
    view.setStore(PracticeBank::store());
    view.setSkinColor(kSkin, 0);
    QSignalSpy states(&view, &ScrollAreaCellForm::sendScrollState);
    view.addExamQuestion(g.get(), 5);
    QCOMPARE(view.currentIndex(), 5);
    QCOMPARE(view.currentState(), 0);

    answer(view.currentCell());
    QCOMPARE(view.currentState(), state);
    QVERIFY(!states.isEmpty());
    QCOMPARE(states.last().at(0).toInt(), 5);
    QCOMPARE(states.last().at(1).toInt(), state);

    // Revealing after submission keeps the state and stores nothing more.
    const int journal = PracticeBank::journalCount();
    view.showCurrentAnswer();
    QCOMPARE(view.currentState(), state);
    QCOMPARE(PracticeBank::journalCount(), journal);
    QWidget* cell = view.currentCell();
    // answer() left the last B1 row unanswered, so this checks that revealing also reaches rows
    // without an answer.
    if (auto* b1 = qobject_cast<B1CellForm*>(cell))
        QVERIFY(shown(b1->rows().last(), "widget_answer"));
    else
        QVERIFY(shown(cell, "label_rigthanswer"));
}

// Submission belongs to the view, not to one cell: after showCurrentAnswer, a question added later
// opens with its answer uncovered.
void TstScrollAreaCellForm::submittedPaperRevealsLaterQuestions()
{
    Group first(PracticeBank::group(1, {1}));
    Group second(PracticeBank::group(6, {2}));
    ScrollAreaCellForm view;
    view.setStore(PracticeBank::store());
    QSignalSpy states(&view, &ScrollAreaCellForm::sendScrollState);
    view.addTalkQuestion(first.get(), 0, QStringLiteral("1"), false);
    QVERIFY(!shown(view.currentCell(), "widget_answer"));
    view.showCurrentAnswer();
    QVERIFY(shown(view.currentCell(), "widget_answer"));

    view.addTalkQuestion(second.get(), 1, QStringLiteral("2"), false);
    QWidget* cell = view.currentCell();
    QVERIFY(shown(cell, "widget_answer"));
    QVERIFY(shown(cell, "label_rigthanswer"));
    QCOMPARE(cell->findChild<QLabel*>("label_rigthanswer")->text(), QStringLiteral("正确答案: A C"));
    QVERIFY(cell->findChild<QLabel*>("textEdit_title")->text().startsWith(QStringLiteral("(2) ")));
    // The submitted paper is locked.
    clickOption(cell, 0);
    // The spy covers the whole test, so neither adding, nor revealing, nor clicking a locked
    // option may report a state.
    QCOMPARE(states.size(), 0);
}

void TstScrollAreaCellForm::examAnswersStoreNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("talk");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("answerText");
    // The three lists run in parallel: type 6 at position 1 expects state 2 and the text " B".
    // Eight types shown in two ways give sixteen rows.
    const QList<int> types = {1, 6, 7, 10, 11, 12, 14, 16};
    const QList<int> states = {3, 2, 3, 1, 2, 1, 1, 1};
    const QStringList answers = {" B", " B", "B", "答", "B", "答", "答", "答"};
    for (int i = 0; i < types.size(); ++i) {
        for (bool talk : {false, true}) {
            QTest::addRow("type %d, %s", types.at(i), talk ? "numbered" : "by position")
                << types.at(i) << talk << states.at(i) << answers.at(i);
        }
    }
}

// Exam papers keep the answers for the window: no answer, status, time or
// journal row reaches the bank, the tool buttons are hidden and the right
// answer stays covered until the paper is submitted.
void TstScrollAreaCellForm::examAnswersStoreNothing()
{
    QFETCH(int, type);
    QFETCH(bool, talk);
    QFETCH(int, state);
    QFETCH(QString, answerText);
    const QList<int> ids = questionsOf(type);
    Group g(PracticeBank::group(type, ids));
    ScrollAreaCellForm view;
    view.setStore(PracticeBank::store());
    view.setSkinColor(kSkin, 0);
    QSignalSpy states(&view, &ScrollAreaCellForm::sendScrollState);
    if (talk)
        view.addTalkQuestion(g.get(), 4, QStringLiteral("26.1"), false);
    else
        view.addExamQuestion(g.get(), 4);
    QWidget* cell = view.currentCell();
    for (const char* name : {"pushButton_showanswer", "pushButton_mark", "pushButton_note"})
        QVERIFY2(!shown(cell, name), name);
    if (type >= 10)
        QCOMPARE(cell->findChild<QLabel*>("label_id")->text(), talk ? QStringLiteral("26.1") : QStringLiteral("5"));

    QList<PracticeBank::Stored> before;
    for (int id : ids)
        before << PracticeBank::stored(id);
    answer(cell);
    QVERIFY(!states.isEmpty());
    // Numbered questions carry their number as the index, as every cell does.
    QCOMPARE(states.last().at(0).toInt(), talk ? 5 : 4);
    QCOMPARE(states.last().at(1).toInt(), state);
    if (type != 7)
        QCOMPARE(states.last().at(2).toString(), answerText);
    QCOMPARE(view.currentState(), state);
    // For fill-in and free text, answer() has also clicked the hidden show button, so this checks
    // that the click uncovers nothing.
    if (type >= 10)
        QVERIFY(!shown(cell, "label_rigthanswer"));

    // Clearing a typed answer takes it back.
    if (auto* box = cell->findChild<QTextEdit*>(QStringLiteral("textEdit_answer"))) {
        box->setPlainText(QStringLiteral("  "));
        QCOMPARE(view.currentState(), 0);
        QCOMPARE(states.last().at(1).toInt(), 0);
    }
    // The snapshots were taken in the order of ids, so equal positions belong to the same
    // question. Comparing after the clearing step covers both giving an answer and taking it back.
    for (int i = 0; i < ids.size(); ++i) {
        const PracticeBank::Stored after = PracticeBank::stored(ids.at(i));
        QCOMPARE(after.status, before.at(i).status);
        QCOMPARE(after.answer, before.at(i).answer);
        QCOMPARE(after.time, before.at(i).time);
    }
    QCOMPARE(PracticeBank::journalCount(), 0);
}

// The pairs differ in what a refill could leave behind: question type, explanation or number of
// options. secondAnswer is the answer the second question already holds when it is shown.
void TstScrollAreaCellForm::refilledChoiceCellShowsLikeANewOne_data()
{
    QTest::addColumn<bool>("talk");
    QTest::addColumn<bool>("submitted");
    QTest::addColumn<int>("firstType");
    QTest::addColumn<int>("firstId");
    QTest::addColumn<int>("secondType");
    QTest::addColumn<int>("secondId");
    QTest::addColumn<QString>("secondAnswer");
    QTest::newRow("numbered, answered single choice, then multiple") << true << false << 1 << 1 << 6 << 2 << "";
    QTest::newRow("numbered, submitted, explanation then none") << true << true << 1 << 1 << 1 << 4 << " C";
    QTest::newRow("by position, earlier answer comes back") << false << false << 6 << 2 << 1 << 8 << " A";
    QTest::newRow("by position, submitted, five options then four") << false << true << 1 << 4 << 6 << 2 << " A C";
}

// The exam room fills one choice cell again for the next question: it must
// show exactly what a newly made cell shows, nothing left of the last one.
void TstScrollAreaCellForm::refilledChoiceCellShowsLikeANewOne()
{
    QFETCH(bool, talk);
    QFETCH(bool, submitted);
    QFETCH(int, firstType);
    QFETCH(int, firstId);
    QFETCH(int, secondType);
    QFETCH(int, secondId);
    QFETCH(QString, secondAnswer);
    // Only the first group gets a shared stem, so one still visible on the refilled cell would
    // differ from the fresh cell.
    Group first(PracticeBank::group(firstType, {firstId}, QStringLiteral("共用题干")));
    Group second(PracticeBank::group(secondType, {secondId}));
    second->subQuestions.first()->userAnswer = secondAnswer;
    const auto show = [talk](ScrollAreaCellForm& view, MainQuestion* group, int index) {
        if (talk)
            view.addTalkQuestion(group, index, QString::number(index + 1), false);
        else
            view.addExamQuestion(group, index);
    };

    ScrollAreaCellForm view;
    view.setStore(PracticeBank::store());
    view.setSkinColor(kSkin, 0);
    // The small height makes the cell overflow, and the view has to be shown for its layout to
    // give the scroll bar a range.
    view.resize(600, 60);
    view.show();
    show(view, first.get(), 0);
    QPointer<QWidget> cell = view.currentCell();
    answer(cell);
    if (submitted)
        view.showCurrentAnswer();
    QCoreApplication::processEvents();
    QScrollBar* bar = view.findChild<QScrollArea*>(QStringLiteral("scrollArea"))->verticalScrollBar();
    // Waits until the bar can move. Without a range its value would be 0 anyway, and the check for
    // a return to the top would prove nothing.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    show(view, second.get(), 1);
    // The very same cell must be in use; a deleted one would have turned the QPointer null.
    QCOMPARE(view.currentCell(), cell.data());
    QCOMPARE(bar->value(), 0);

    ScrollAreaCellForm fresh;
    fresh.setStore(PracticeBank::store());
    fresh.setSkinColor(kSkin, 0);
    // Called before a question is added, so the fresh view already counts as submitted when it
    // shows the second question.
    if (submitted)
        fresh.showCurrentAnswer();
    show(fresh, second.get(), 1);
    // Only the first view is on screen. This does not disturb the comparison, as choiceCellLook
    // takes visibility relative to the cell.
    QCOMPARE(choiceCellLook(cell), choiceCellLook(fresh.currentCell()));
    QCOMPARE(view.currentState(), fresh.currentState());
    // Both cells could look alike and still have lost the earlier answer, so the text itself is
    // checked too.
    QCOMPARE(qobject_cast<QuestionCellForm*>(cell.data())->userAnswer(), secondAnswer);
}

void TstScrollAreaCellForm::errorReportFlag_data()
{
    QTest::addColumn<int>("paperMode");
    QTest::addColumn<int>("conType");
    QTest::newRow("review") << 0 << 0;
    QTest::newRow("mock exam") << 1 << 0;
    QTest::newRow("predicted paper") << 2 << 1;
}

void TstScrollAreaCellForm::errorReportFlag()
{
    QFETCH(int, paperMode);
    QFETCH(int, conType);
    ServiceDialogFactory::Request seen;
    QPointer<FakeFeedback> dialog;
    // The replacement opener records the request and hands back the fake. It captures local
    // variables by reference, so it must not stay installed after this function.
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Feedback,
                                    [&](const ServiceDialogFactory::Request& request) -> QWidget* {
                                        seen = request;
                                        dialog = new FakeFeedback;
                                        return dialog.data();
                                    });
    Group g(PracticeBank::group(1, {1}));
    ScrollAreaCellForm view;
    view.setStore(PracticeBank::store());
    view.setSkinColor(kSkin, 0);
    view.setExamMode(paperMode);
    view.addTalkQuestion(g.get(), 0, QStringLiteral("1"), false);
    auto* errorButton = view.currentCell()->findChild<QPushButton*>(QStringLiteral("pushButton_error"));
    // Mode 2 reports through the cell's own button; the other modes call the view directly with
    // the question's text.
    if (paperMode == 2)
        QTest::mouseClick(errorButton, Qt::LeftButton);
    else
        view.receiveChangeError(0, 1, g->subQuestions.first()->queText);
    // Removed before the first check, because a failing QVERIFY or QCOMPARE returns at once and
    // would leave the opener referring to dead locals.
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Feedback, {});

    QVERIFY(dialog);
    QCOMPARE(seen.mode, 1);
    QCOMPARE(seen.skinColor, kSkin);
    QCOMPARE(dialog->conType, conType);
    QCOMPARE(dialog->queId, 1);
    QCOMPARE(dialog->text, g->subQuestions.first()->queText);
    delete dialog.data();
}

// An empty setting counts as missing and gives size 12 on opaque white. Style 0 paints the
// configured colour, style 1 stays transparent whatever the colour, and style 2 gets no sheet but
// still reports its font size.
void TstScrollAreaCellForm::questionAreaStyle_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("defaults, exam") << "" << "" << 0
                                    << "background-color: rgba(255,255,255,255);font: 75 12pt \"微软雅黑\";";
    QTest::newRow("set, exam") << "16" << "1,2,3,4" << 0 << "background-color: rgba(1,2,3,4);font: 75 16pt \"微软雅黑\";";
    QTest::newRow("set, review") << "16" << "1,2,3,4" << 1
                                 << "border:0px;background-color: transparent;font: 75 16pt \"微软雅黑\";";
    QTest::newRow("other style") << "16" << "1,2,3,4" << 2 << "";
}

void TstScrollAreaCellForm::questionAreaStyle()
{
    QFETCH(QString, font);
    QFETCH(QString, colour);
    QFETCH(int, style);
    QFETCH(QString, sheet);
    QVERIFY(ConfigFile::setValue(QStringLiteral("QuestionCell/questionfont"), font));
    QVERIFY(ConfigFile::setValue(QStringLiteral("QuestionCell/questioncolor"), colour));
    ScrollAreaCellForm view;
    view.setStore(PracticeBank::store());
    view.setSkinColor(kSkin, style);
    QCOMPARE(view.findChild<QScrollArea*>(QStringLiteral("scrollArea"))->styleSheet(), sheet);
    QCOMPARE(view.questionFont(), font.isEmpty() ? QStringLiteral("12") : font);
}

QTEST_MAIN(TstScrollAreaCellForm)
#include "tst_scrollareacellform.moc"
