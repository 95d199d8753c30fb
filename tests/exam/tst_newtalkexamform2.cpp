// The second dialogue-exam window on the sample bank: its own dialogue
// table, one-decimal group numbers, the one part rule (ask before a later
// part), a countdown that only stops the clock, and a single grading.
#include "ExamClock.h"
#include "ExamRoomFixture.h"
#include "MainQuestion.h"
#include "NewTalkExamCell.h"
#include "NewTalkExamForm2.h"
#include "PaperNumbering.h"
#include "PaperPart.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog2.h"
#include "QuestionTypeTipDialog3.h"
#include "QuestionTypeTipDialog4.h"
#include "QuestionTypeTipDialog5.h"
#include "SampleBank.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace ExamRoomFixture;

namespace {

// An upper limit and not a delay: the waits using it end as soon as the window reports ready.
const int kReadyMs = 30000;

// Lists the types in the order of the paper. It reads the kept parts, so a part that the window
// has dropped is absent from the list.
QList<int> partTypes(const NewTalkExamForm2* window)
{
    QList<int> types;
    for (const PaperPart* part : window->keptParts())
        types << part->queTypeId;
    return types;
}

// Reads the numbers as the card displays them, so the tests compare shown text and not the
// numbering object's results.
QStringList numbersOf(const NewTalkExamCell* card)
{
    QStringList numbers;
    for (int i = 0; i < card->labelCount(); ++i)
        numbers << card->labelTextAt(i);
    return numbers;
}

// The name must belong to an existing label: findChild returns null for an unknown one, and the
// result is used unchecked.
QString textOf(QWidget* window, const char* name)
{
    return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

void press(QWidget* dialog, const char* name)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// Answers whichever question is on show, because it starts from the current cell; move to the
// question first. Rows count from 0, and the click goes to the option's text label as a user's
// would.
void pick(NewTalkExamForm2* window, int row)
{
    auto* view = window->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cellform"));
    auto* table = view->currentCell()->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"));
    QTest::mouseClick(table->cellWidget(row, 0)->findChild<QLabel*>(QStringLiteral("label_text")), Qt::LeftButton);
}

// Counts the rows of ConfigTable, which grows by one with a graded paper. If the query gives no
// row the result is -1, so a failed query cannot pass for an empty table.
int storedRecords()
{
    QSqlQuery q(TestStore::shared()->database());
    q.exec(QStringLiteral("select count(*) from ConfigTable"));
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

// A test makes a window with newWindow(), starts one of its papers, and waits for isReady() before
// reading anything. Dialogs are found through shown() and answered with press(); time moves only
// when a test calls receiveTimeOut(). The mock-exam tests also own the rows they hand over, which
// cleanup() checks and frees.
class TstNewTalkExamForm2 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void groupNumbersTakeOneDecimal();
    void dialoguePapers_data();
    void dialoguePapers();
    void predictedPaperKeepsStoreOrder();
    void onlyLaterPartsAreAsked();
    void countdownStopsWithoutSubmitting();
    void submissionGradesOnce();
    void submissionNamesTheShownQuestion();

private:
    NewTalkExamForm2* newWindow();

    std::unique_ptr<TempProgramFolder> m_folder;
    // A QPointer turns null when the window is destroyed elsewhere, and deleting null does
    // nothing, so cleanup() cannot free the window twice.
    QPointer<NewTalkExamForm2> m_window;
    // Owned by the test, not by the window. Stays empty in tests that do not start a mock exam.
    QList<PaperPart*> m_rows;
};

void TstNewTalkExamForm2::initTestCase()
{
    // Without a bank no test can work; a failure here stops the run with one clear message instead
    // of one error per test.
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
    // The clock moves by hand only: a loaded machine would slip a second
    // of its own between a paper's start and what is read of it.
    ExamClock::setWindowsTick(false);
}

// Opens the bank anew for each test and each data row. That matters because one row of
// dialoguePapers() deletes the type-4 questions, and the row after it expects them again.
void TstNewTalkExamForm2::init()
{
    m_folder.reset(new TempProgramFolder);
    QVERIFY(openSampleBank(*m_folder));
}

void TstNewTalkExamForm2::cleanup()
{
    // The window first: it frees what it owns.
    delete m_window.data();
    closeEverything();
    // The set-up rows never receive the window's questions.
    for (const PaperPart* row : qAsConst(m_rows))
        QVERIFY(row->groups.isEmpty());
    // Freed only after the window is gone, since the window was started with these same rows.
    freeRows(m_rows);
    // The database is closed before the folder goes, as its file was opened from there.
    TestStore::shared()->closeDB();
    m_folder.reset();
}

// Shows the window but starts no paper; the caller does that and then waits. Cleanup deletes the
// window.
NewTalkExamForm2* TstNewTalkExamForm2::newWindow()
{
    m_window = new NewTalkExamForm2(*TestStore::shared());
    m_window->show();
    m_window->setSkinColor(QStringLiteral("80,153,2,255"));
    return m_window;
}

void TstNewTalkExamForm2::groupNumbersTakeOneDecimal()
{
    PaperNumbering numbering(1);
    // Uses up 1 to 25, so the first group below has to begin at 26.
    for (int i = 0; i < 25; ++i)
        numbering.nextSingle();
    // The list holds one group id per question. The change from 7 to 8 moves to the next whole
    // number and sets the decimal back to 1.
    QCOMPARE(numbering.nextGroupList({7, 7, 7, 8, 8, 8}),
             (QStringList{"26.1", "26.2", "26.3", "27.1", "27.2", "27.3"}));
    // A group of ten: its tenth question is 28.10, not 29.0.
    QCOMPARE(numbering.nextGroupList(QVector<int>(10, 9).toList()),
             (QStringList{"28.1", "28.2", "28.3", "28.4", "28.5", "28.6", "28.7", "28.8", "28.9", "28.10"}));
    // A group with one question still gets its decimal, 29.1, and uses up the whole number: the
    // single after it is 30.
    QCOMPARE(numbering.nextGroupList({5}), QStringList{"29.1"});
    QCOMPARE(numbering.nextSingle(), QStringLiteral("30"));
}

void TstNewTalkExamForm2::dialoguePapers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("dropType4");
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("clock");
    // The used time can be expected as exactly zero only because the clock's own tick was switched
    // off in initTestCase().
    const QString twoHours = QStringLiteral("考试时间：02:00:00      已用时间：00:00:00");
    QTest::newRow("kind 1") << 1 << false << QList<int>{1, 7, 4}
                            << QStringList{"单项选择题(A1型题)", "配伍题(B1型题)", "案例分析题(A4型题)"} << twoHours;
    // The case part keeps type 4 and goes when the bank cannot fill it.
    QTest::newRow("kind 1, no type-4 groups") << 1 << true << QList<int>{1, 7}
                                              << QStringList{"单项选择题(A1型题)", "配伍题(B1型题)"} << twoHours;
    // Kind 2 has both case types, with 3 before 4, and runs 90 minutes. Its name for type 3
    // differs from the one in the mock set-up table, so the two lists of names must not be merged.
    QTest::newRow("kind 2") << 2 << false << QList<int>{1, 7, 3, 4}
                            << QStringList{"单项选择题(A1型题)", "配伍题(B1型题)", "案例分析题(A3型题)",
                                           "案例分析题(A4型题)"}
                            << QStringLiteral("考试时间：01:30:00      已用时间：00:00:00");
}

void TstNewTalkExamForm2::dialoguePapers()
{
    QFETCH(int, kind);
    QFETCH(bool, dropType4);
    QFETCH(QList<int>, types);
    QFETCH(QStringList, names);
    QFETCH(QString, clock);
    // Has to happen before the paper is started, so that no type-4 question can be drawn.
    if (dropType4)
        QVERIFY(QSqlQuery(TestStore::shared()->database())
                    .exec(QStringLiteral("delete from tCateList where queTypeId = 4")));

    NewTalkExamForm2* window = newWindow();
    window->startTalkExam(kind);
    // Starting returns before the paper is complete; parts, cards and clock are read only after
    // this.
    QTRY_VERIFY_WITH_TIMEOUT(window->isReady(), kReadyMs);
    QCOMPARE(window->windowTitle(), QStringLiteral("人机对话"));
    QCOMPARE(partTypes(window), types);
    QStringList gotNames;
    for (const PaperPart* part : window->keptParts())
        gotNames << part->name;
    QCOMPARE(gotNames, names);
    QCOMPARE(window->cardParts().size(), types.size());
    QCOMPARE(textOf(window, "label_time"), clock);
    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("progress_time"));
    // The bar's range is the exam time in seconds, 90 x 60 = 5400 or 120 x 60 = 7200. It starts
    // full and runs down to 0.
    QCOMPARE(bar->maximum(), kind == 2 ? 5400 : 7200);
    QCOMPARE(bar->value(), bar->maximum());

    // Singles count on; each group starts the next whole number at .1.
    int whole = 0;
    // The whole number is kept outside this loop because numbering runs on from part to part; only
    // the decimal belongs to a group. The expected numbers are worked out here from the group ids,
    // apart from the window's own numbering.
    for (int p = 0; p < window->cardParts().size(); ++p) {
        const QStringList numbers = numbersOf(window->cardParts().at(p));
        const QList<MainQuestion*>& groups = window->keptParts().at(p)->groups;
        QCOMPARE(numbers.size(), groups.size());
        int fraction = 0;
        for (int i = 0; i < groups.size(); ++i) {
            if (!MainQuestion::isGroupType(types.at(p))) {
                QCOMPARE(numbers.at(i), QString::number(++whole));
                continue;
            }
            // The first question of a part opens a group whatever its id is; testing the index
            // first also keeps the look at i - 1 inside the list. After singles 1 and 2, group ids
            // 7, 7, 8 give 3.1, 3.2, 4.1.
            if (i == 0 || groups.at(i)->groupId != groups.at(i - 1)->groupId) {
                ++whole;
                fraction = 0;
            }
            QCOMPARE(numbers.at(i), QStringLiteral("%1.%2").arg(whole).arg(++fraction));
        }
    }
    QCOMPARE(window->currentNumber(), QStringLiteral("1"));
    // A fresh paper stands at question 1 with a single tip dialog already open.
    QCOMPARE(shown<QuestionTypeTipDialog>().size(), 1);
}

void TstNewTalkExamForm2::predictedPaperKeepsStoreOrder()
{
    NewTalkExamForm2* window = newWindow();
    window->startPredictedPaper(1, 2);
    QTRY_VERIFY_WITH_TIMEOUT(window->isReady(), kReadyMs);
    QCOMPARE(window->windowTitle(), QStringLiteral("押题版"));
    // Here type 3 comes third, while the mock set-up page puts it last: the window keeps the order
    // it is given and does not sort in a way of its own.
    QCOMPARE(partTypes(window), (QList<int>{1, 2, 3, 6, 7}));
    for (int i = 0; i < window->cardParts().size(); ++i)
        QCOMPARE(window->cardParts().at(i)->partIndex(), i);
}

void TstNewTalkExamForm2::onlyLaterPartsAreAsked()
{
    // Pairs of type and count. For a group type the count means groups, not questions: types 1 and
    // 6 take numbers 1 to 4, and the one type-3 group fills 5.1 to 5.3.
    m_rows = mockRows({{1, 2}, {6, 2}, {3, 1}});
    NewTalkExamForm2* window = newWindow();
    window->startMockExam(m_rows);
    QTRY_VERIFY_WITH_TIMEOUT(window->isReady(), kReadyMs);
    QCOMPARE(window->windowTitle(), QStringLiteral("模拟考场"));
    QCOMPARE(partTypes(window), (QList<int>{1, 6, 3}));
    QCOMPARE(numbersOf(window->cardParts().at(2)), (QStringList{"5.1", "5.2", "5.3"}));

    window->on_btn_next_clicked();
    QCOMPARE(window->currentNumber(), QStringLiteral("2"));
    // Next at the end of a part asks before the next part, unanswered
    // questions or not; cancelling keeps the place.
    window->on_btn_next_clicked();
    QCOMPARE(shown<QuestionTypeTipDialog2>().size(), 1);
    press(shown<QuestionTypeTipDialog2>().first(), "btn_cancel");
    QCOMPARE(window->currentNumber(), QStringLiteral("2"));

    // A part further on, confirmed, becomes the current part at its first
    // question; an answer then lands on that question.
    window->cardParts().at(2)->clickLabel(1);
    // One dialog and not two: the cancelled one no longer counts as shown.
    QCOMPARE(shown<QuestionTypeTipDialog2>().size(), 1);
    press(shown<QuestionTypeTipDialog2>().first(), "btn_confirm");
    QCOMPARE(window->currentPart(), 2);
    // The click was on the second label, 5.2, yet a confirmed change of part lands on the part's
    // first question.
    QCOMPARE(window->currentNumber(), QStringLiteral("5.1"));
    pick(window, 0);
    QVERIFY(window->keptParts().at(2)->groups.first()->subQuestions.first()->userStatus != 0);
    // The part that was jumped over stays unanswered; a status of 0 means no answer. This would
    // fail if the pick had gone to the part next in line.
    QCOMPARE(window->keptParts().at(1)->groups.first()->subQuestions.first()->userStatus, 0);

    // Back into earlier parts: nothing happens, nothing is said.
    window->on_btn_last_clicked();
    // Tries the two earlier parts through the card as well, after the button for the previous
    // question. None of the three may move the place or open a dialog.
    window->cardParts().at(1)->clickLabel(0);
    window->cardParts().at(0)->clickLabel(1);
    QCOMPARE(window->currentNumber(), QStringLiteral("5.1"));
    QVERIFY(shown<QuestionTypeTipDialog5>().isEmpty());
    QVERIFY(shown<QuestionTypeTipDialog2>().isEmpty());

    // Next at the very end does nothing.
    window->cardParts().at(2)->clickLabel(2);
    // The label click before this moved from 5.1 to 5.3 without a question, since it stayed inside
    // the current part. From the last question there is nowhere to go, and the submit dialog must
    // not open either.
    window->on_btn_next_clicked();
    QCOMPARE(window->currentNumber(), QStringLiteral("5.3"));
    QVERIFY(shown<QuestionTypeTipDialog2>().isEmpty());
    QVERIFY(shown<QuestionTypeTipDialog3>().isEmpty());
}

void TstNewTalkExamForm2::countdownStopsWithoutSubmitting()
{
    NewTalkExamForm2* window = newWindow();
    window->startTalkExam(2);
    QTRY_VERIFY_WITH_TIMEOUT(window->isReady(), kReadyMs);
    // Each call stands for one second. 3599 of them give 00:59:59, so the next one tests the carry
    // into the hours.
    for (int i = 0; i < 3599; ++i)
        window->receiveTimeOut();
    QCOMPARE(textOf(window, "label_time"), QStringLiteral("考试时间：01:30:00      已用时间：00:59:59"));
    window->receiveTimeOut();
    QCOMPARE(textOf(window, "label_time"), QStringLiteral("考试时间：01:30:00      已用时间：01:00:00"));
    // 3600 + 1800 = 5400 seconds, exactly the time allowed for kind 2.
    for (int i = 0; i < 1800; ++i)
        window->receiveTimeOut();
    QVERIFY(!window->isClockRunning());
    QCOMPARE(window->findChild<QProgressBar*>(QStringLiteral("progress_time"))->value(), 0);
    // One tick too many: the used time must stay at 01:30:00 and not run past the limit.
    window->receiveTimeOut();
    QCOMPARE(textOf(window, "label_time"), QStringLiteral("考试时间：01:30:00      已用时间：01:30:00"));
    // Running out of time neither grades the paper nor asks about it; submitting is left to the
    // user.
    QVERIFY(!window->isSubmitted());
    QVERIFY(shown<QuestionTypeTipDialog3>().isEmpty());
}

void TstNewTalkExamForm2::submissionGradesOnce()
{
    m_rows = mockRows({{1, 2}});
    NewTalkExamForm2* window = newWindow();
    window->startMockExam(m_rows);
    QTRY_VERIFY_WITH_TIMEOUT(window->isReady(), kReadyMs);
    pick(window, 0);
    window->on_btn_next_clicked();
    pick(window, 1);
    QCOMPARE(textOf(window, "label_question_count"), QStringLiteral("试题总数：2题      已答：2题"));
    // Taken after the answers and before the submission, so the difference below comes from the
    // grading alone.
    const int before = storedRecords();

    // Two presses leave two confirm dialogs open together. Both get confirmed below, and the
    // second must add no record and no further result dialog.
    window->on_btn_submit_clicked();
    window->on_btn_submit_clicked();
    const QList<QuestionTypeTipDialog3*> confirms = shown<QuestionTypeTipDialog3>();
    QCOMPARE(confirms.size(), 2);
    QCOMPARE(confirms.first()->findChild<QLabel*>(QStringLiteral("content"))->text(),
             QStringLiteral("您确定要提交试卷吗?"));
    press(confirms.at(0), "btn_confirm");
    press(confirms.at(1), "btn_confirm");
    QVERIFY(window->isSubmitted());
    QCOMPARE(storedRecords(), before + 1);
    QCOMPARE(shown<QuestionTypeTipDialog4>().size(), 1);
    // The card shows the grading: right 2, wrong 1.
    const NewTalkExamCell* card = window->cardParts().first();
    for (int i = 0; i < 2; ++i) {
        const int status = window->keptParts().first()->groups.at(i)->subQuestions.first()->userStatus;
        // The test does not know which option is right, so either graded status will do: 3 for a
        // right answer, 2 for a wrong one.
        QVERIFY(status == 2 || status == 3);
        // The card uses numbers of its own, so the status is translated: 3 becomes 2, and 2
        // becomes 1.
        QCOMPARE(card->labelState(i), status == 3 ? 2 : 1);
    }
}

void TstNewTalkExamForm2::submissionNamesTheShownQuestion()
{
    m_rows = mockRows({{1, 2}});
    NewTalkExamForm2* window = newWindow();
    window->startMockExam(m_rows);
    QTRY_VERIFY_WITH_TIMEOUT(window->isReady(), kReadyMs);
    // Nothing answered: the shown first question counts as open too.
    window->on_btn_submit_clicked();
    const QList<QuestionTypeTipDialog3*> confirms = shown<QuestionTypeTipDialog3>();
    QCOMPARE(confirms.size(), 1);
    // The text lists the open questions by their shown numbers. Question 1 is in it although it is
    // on screen; the plain wording without a list appears when everything is answered.
    QCOMPARE(confirms.first()->findChild<QLabel*>(QStringLiteral("content"))->text(),
             QStringLiteral("您有[1, 2项]没有选择答案.确定要提交试卷吗?"));
    press(confirms.first(), "btn_cancel");
    // Cancelling leaves the paper open, with nothing graded.
    QVERIFY(!window->isSubmitted());
}

QTEST_MAIN(TstNewTalkExamForm2)
#include "tst_newtalkexamform2.moc"
