/*
 * Drives the exam room window directly, without the main window, on a sample bank opened afresh
 * for each test. A test typically builds set-up rows, starts a mock, dialogue or predicted paper,
 * waits until the room reports ready, then answers and moves through slots and clicks. Results are
 * read from three sides: the labels and dialogs on screen, the paper kept by the room, and the
 * records and review schedule in the store. The store and both clocks are shared by the whole
 * process, so cleanup() has to close the windows and put the store and its clock back before the
 * next test.
 */
#include "Calculator.h"
#include "ExamClock.h"
#include "ExamGrading.h"
#include "ExamRoomFixture.h"
#include "FontSetup.h"
#include "HelpDialog.h"
#include "MainQuestion.h"
#include "MyMessageBox.h"
#include "NewTalkExamCell.h"
#include "NewTalkExamForm.h"
#include "PaperPart.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog2.h"
#include "QuestionTypeTipDialog3.h"
#include "QuestionTypeTipDialog4.h"
#include "QuestionTypeTipDialog5.h"
#include "QuestionOption.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SampleBank.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace ExamRoomFixture;

namespace {

// An upper limit, not a delay: the waits return as soon as their condition holds. Starting an exam
// returns before its paper is drawn.
const int kReadyMs = 30000;

// Reads the parts the room kept, in the room's order, so types that were dropped or moved show up
// in the comparison.
QList<int> partTypes(const NewTalkExamForm* room)
{
    QList<int> types;
    for (const PaperPart* part : room->keptParts())
        types << part->queTypeId;
    return types;
}

// The name must be the object name of a label in the room, since the found pointer is used
// unchecked.
QString labelText(NewTalkExamForm* room, const char* name)
{
    return room->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// The row of the shown question's option that is (or is not) its answer.
int optionRow(const MainQuestion* group, bool right)
{
    const SubQuestion* q = group->subQuestions.first();
    for (int i = 0; i < q->options.size(); ++i) {
        // Comparing the match with the wanted outcome lets one loop serve both cases. With options
        // A, B, C and answer B, right gives row 1 and wrong gives row 0. With no such option the
        // result is -1.
        if ((q->options.at(i)->optName == q->answer) == right)
            return i;
    }
    return -1;
}

// Works for any of the room's dialogs that keep their text in a label named content.
QString content(QWidget* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("content"))->text();
}

// Sends a real mouse click, so the button's own signal path is covered and not just the slot
// behind it.
void press(QWidget* dialog, const char* name)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// The exam records stored so far, by kind.
QStringList recordKinds()
{
    QSqlQuery q(TestStore::shared()->database());
    // V2 holds the paper mode as text, such as 1 for a mock exam and 0 for a dialogue exam. An
    // empty list means nothing was stored.
    q.exec(QStringLiteral("select V2 from ConfigTable order by V5"));
    QStringList kinds;
    while (q.next())
        kinds << q.value(0).toString();
    return kinds;
}

} // namespace

class TstExamRoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mockExamCardAndNumbers();
    void shortPaperIsTold();
    void dialogueParts_data();
    void dialogueParts();
    void predictedPaperOrder();
    void emptyPaperClosesRoom_data();
    void emptyPaperClosesRoom();
    void partOrderInTheRoom();
    void unansweredPartBlocksEntry();
    void refusalNamesTheUnfinishedPart();
    void submissionGradesAndStores_data();
    void submissionGradesAndStores();
    void gradingEntersTheReviewSchedule_data();
    void gradingEntersTheReviewSchedule();
    void clockTexts_data();
    void clockTexts();
    void textsFitInTheRoom_data();
    void textsFitInTheRoom();
    void timeUpAsksToSubmit();
    void examAnswersLeaveTheBankAlone();
    void calculatorKeepsOneWindow();
    void windowTitles();
    void closingWhileDrawing();
    void closingTakesItsNoticesAlong();

private:
    // The program folder of the running test; the store's database must be closed before it goes.
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TstExamRoom::initTestCase()
{
    // The forms' Windows font names take this machine's CJK family, as in
    // the program: label sizes are measured with the font really drawn.
    FontSetup::installSubstitutes();
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
    // The rooms' clocks move by hand only: a loaded machine would slip a
    // second of their own between a room's start and what is read of it.
    ExamClock::setWindowsTick(false);
}

void TstExamRoom::init()
{
    // Cleared on its own first, so the old folder is gone before the new one is constructed; a
    // single reset(new ...) would build the new one while the old still stood. There is an old one
    // left when cleanup() returned early at its check.
    m_folder.reset();
    m_folder.reset(new TempProgramFolder);
    QVERIFY(openSampleBank(*m_folder));
}

void TstExamRoom::cleanup()
{
    // Order matters: windows go first as they use the store, then the review book is released and
    // the database closed, and only then is the folder dropped.
    closeEverything();
    QVERIFY(!NewTalkExamForm::isOpen(*TestStore::shared()));
    TestStore::shared()->reviewBook().release();
    // Undoes the fixed time set by the review schedule test, even when that test stopped at a
    // failed check.
    StoreClock::useSystemClock();
    TestStore::shared()->closeDB();
    m_folder.reset();
}

void TstExamRoom::mockExamCardAndNumbers()
{
    // Each pair is a question type and the count asked for. For grouped types such as 3 the count
    // means groups, not single questions.
    QList<PaperPart*> rows = mockRows({{1, 3}, {2, 0}, {3, 2}, {6, 2}, {5, 4}});
    NewTalkExamForm* room = newRoom();
    QVERIFY(NewTalkExamForm::isOpen(*TestStore::shared()));
    room->startMockExam(rows);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), kReadyMs);

    QCOMPARE(room->windowTitle(), QStringLiteral("模拟考场"));
    // Count 0 and a type without groups in the bank get no part.
    QCOMPARE(partTypes(room), (QList<int>{1, 3, 6}));
    // Numbers run on across the parts: three singles take 1 to 3, two groups of three take 4 and 5
    // with a sub-number, two more singles take 6 and 7. The total counts sub-questions, so it is 3
    // + 6 + 2 = 11.
    QCOMPARE(cardNumbers(room), (QList<QStringList>{{"1", "2", "3"},
                                                    {"4.1", "4.2", "4.3", "5.1", "5.2", "5.3"},
                                                    {"6", "7"}}));
    // Indexes follow the kept parts, not the set-up rows: rows 0, 2 and 3 become parts 0, 1 and 2.
    for (int i = 0; i < room->cardParts().size(); ++i)
        QCOMPARE(room->cardParts().at(i)->partIndex(), i);
    QCOMPARE(room->totalCount(), 11);
    QCOMPARE(labelText(room, "label_question_count"), QStringLiteral("试题总数：11题      已答：0题"));
    // The first question is shown, the paper described.
    QCOMPARE(room->currentNumber(), QStringLiteral("1"));
    // Before submission a card number has state 1 while its question is the one shown.
    QCOMPARE(room->cardParts().first()->labelState(0), 1);
    const QList<QuestionTypeTipDialog*> tips = shown<QuestionTypeTipDialog>();
    QCOMPARE(tips.size(), 1);
    QCOMPARE(content(tips.first()), QStringLiteral("第1部分：题型1\r\n第2部分：题型3\r\n第3部分：题型6"));
    // The set-up rows are the page's and stay as they were.
    QCOMPARE(rows.at(0)->count, 3);
    // The drawn questions must go into the room's own parts; the page can then start another exam
    // from the same rows.
    QVERIFY(rows.at(0)->groups.isEmpty());
    freeRows(rows);
}

// Asked for more than the chosen chapters hold: the paper keeps what was
// drawn, and its description says so before the first answer.
void TstExamRoom::shortPaperIsTold()
{
    QList<PaperPart*> rows = mockRows({{1, 500}, {3, 50}, {6, 1}});
    NewTalkExamForm* room = newRoom();
    room->startMockExam(rows);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), kReadyMs);
    QCOMPARE(partTypes(room), (QList<int>{1, 3, 6}));
    const int singles = room->keptParts().at(0)->groups.size();
    // A grouped part holds one entry per sub-question, several sharing a groupId, so the distinct
    // ids are counted to get the number of groups.
    QSet<int> groups;
    for (const MainQuestion* q : room->keptParts().at(1)->groups)
        groups.insert(q->groupId);
    // Makes sure the bank really falls short for types 1 and 3 without being empty. Type 6 asks
    // for one question and gets it, so it has no line in the notice.
    QVERIFY(singles > 0 && singles < 500 && !groups.isEmpty() && groups.size() < 50);
    const QList<QuestionTypeTipDialog*> tips = shown<QuestionTypeTipDialog>();
    QCOMPARE(tips.size(), 1);
    QCOMPARE(content(tips.first()),
             QStringLiteral("第1部分：题型1\r\n第2部分：题型3\r\n第3部分：题型6\r\n\r\n"
                            "所选章节的题目不够，本试卷少于设置的题量：\n题型1：设置500题，实际%1题\n题型3：设置50组，实际%2组")
                 .arg(singles)
                 .arg(groups.size()));
    freeRows(rows);
}

// Kind 0 ends with a case part of type 4, and takes type 3 in its place when the bank has no
// type-4 groups. Kind 2 has three parts.
void TstExamRoom::dialogueParts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("dropType4");
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("kind 0") << 0 << false << QList<int>{6, 4}
                            << QStringList{"多选题(X型题)", "案例分析题(A4型题)"};
    QTest::newRow("kind 0, no type-4 groups") << 0 << true << QList<int>{6, 3}
                                              << QStringList{"多选题(X型题)", "案例分析题(A3型题)"};
    QTest::newRow("kind 2") << 2 << false << QList<int>{1, 7, 4}
                            << QStringList{"单项选择题(A1型题)", "配伍题(B1型题)", "案例分析题(A4型题)"};
}

void TstExamRoom::dialogueParts()
{
    QFETCH(int, kind);
    QFETCH(bool, dropType4);
    QFETCH(QList<int>, types);
    QFETCH(QStringList, names);
    // The groups are removed before the exam starts, because the choice between type 4 and type 3
    // is made when the paper is put together.
    if (dropType4)
        QVERIFY(QSqlQuery(TestStore::shared()->database()).exec(
            QStringLiteral("delete from tCateList where queTypeId = 4")));

    NewTalkExamForm* room = newRoom();
    room->startTalkExam(kind);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), kReadyMs);
    QCOMPARE(room->windowTitle(), QStringLiteral("人机对话"));
    QCOMPARE(partTypes(room), types);
    QStringList gotNames;
    for (const PaperPart* part : room->keptParts())
        gotNames << part->name;
    QCOMPARE(gotNames, names);

    // Singles run 1, 2, ...; each drawn group takes the next whole number.
    const QList<QStringList> numbers = cardNumbers(room);
    int expectedWhole = 0;
    for (int p = 0; p < numbers.size(); ++p) {
        // Types 1 and 6 are single questions with plain numbers; the other types here are numbered
        // as group and sub-question, like 4.2.
        const bool grouped = room->keptParts().at(p)->queTypeId != 1 && room->keptParts().at(p)->queTypeId != 6;
        // Starts over with each part, so the first group of a part always takes a new number.
        int lastGroup = -1;
        for (int i = 0; i < numbers.at(p).size(); ++i) {
            const QStringList pieces = numbers.at(p).at(i).split('.');
            const int groupId = room->keptParts().at(p)->groups.at(i)->groupId;
            // The whole number rises for each single question, but for grouped ones only when the
            // group changes. After two singles, entries with group ids 8, 8, 8, 9 are expected to
            // begin with 3, 3, 3, 4.
            if (!grouped || groupId != lastGroup)
                ++expectedWhole;
            lastGroup = groupId;
            QCOMPARE(pieces.first().toInt(), expectedWhole);
            QCOMPARE(pieces.size(), grouped ? 2 : 1);
        }
    }
    // Kind 2 runs 90 minutes.
    QCOMPARE(labelText(room, "label_time"),
             kind == 2 ? QStringLiteral("考试时间：01:30:00      已用时间：00:00:00")
                       : QStringLiteral("考试时间：02:00:00      已用时间：00:00:00"));
}

void TstExamRoom::predictedPaperOrder()
{
    // Taken before the room opens, to show that picking an answer in a predicted paper leaves the
    // stored user state as it was.
    const QString before = userState();
    NewTalkExamForm* room = newRoom();
    room->startPredictedPaper(1, 2);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), kReadyMs);
    QCOMPARE(room->windowTitle(), QStringLiteral("押题版"));
    QCOMPARE(room->paperMode(), 2);
    // 1, 2, 3, 6, 7: the case part swaps with the last one.
    QCOMPARE(partTypes(room), (QList<int>{1, 2, 7, 6, 3}));
    QCOMPARE(cardNumbers(room).first(), (QStringList{"1", "2", "3", "4"}));
    pickOption(room, 0);
    QCOMPARE(userState(), before);
}

void TstExamRoom::emptyPaperClosesRoom_data()
{
    QTest::addColumn<int>("kind");   // -1: a mock exam of rows that all have count 0
    QTest::newRow("dialogue kind 3") << 3;
    QTest::newRow("mock exam, all counts 0") << -1;
}

void TstExamRoom::emptyPaperClosesRoom()
{
    QFETCH(int, kind);
    // Built for both cases but used only by the mock exam; counts of 0 leave it without a single
    // part.
    QList<PaperPart*> rows = mockRows({{1, 0}, {6, 0}});
    // The room deletes itself later in this test, so it is held in a pointer that turns null when
    // that happens.
    QPointer<NewTalkExamForm> room = newRoom();
    if (kind >= 0)
        room->startTalkExam(kind);
    else
        room->startMockExam(rows);
    // Waits for the message instead of isReady(), since a paper without questions ends in this box
    // and not in a usable room.
    QTRY_VERIFY_WITH_TIMEOUT(!shown<MyMessageBox>().isEmpty(), kReadyMs);
    MyMessageBox* box = shown<MyMessageBox>().first();
    QCOMPARE(box->findChild<QLabel*>(QStringLiteral("label_message"))->text(),
             QStringLiteral("没有您想要的题,请到模拟考场重新勾选."));
    QVERIFY(shown<QuestionTypeTipDialog>().isEmpty());
    // Nothing to move through or submit.
    room->on_btn_next_clicked();
    room->on_btn_submit_clicked();
    QVERIFY(shown<QuestionTypeTipDialog3>().isEmpty());

    box->accept();
    // Accepting the message closes the room, but its deletion comes through the event loop, hence
    // the wait.
    QTRY_VERIFY(room.isNull());
    QVERIFY(!NewTalkExamForm::isOpen(*TestStore::shared()));
    freeRows(rows);
}

void TstExamRoom::partOrderInTheRoom()
{
    QList<PaperPart*> rows = mockRows({{1, 2}, {6, 3}});
    NewTalkExamForm* room = newRoom();
    room->startMockExam(rows);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), kReadyMs);
    NewTalkExamCell* first = room->cardParts().at(0);

    pickOption(room, 0);
    QCOMPARE(room->answeredCount(), 1);
    room->on_btn_next_clicked();
    QCOMPARE(room->currentNumber(), QStringLiteral("2"));
    // State 2 is an answered question that was left, state 1 the one now shown. An answered
    // question that is still shown keeps state 1 until the room moves on.
    QCOMPARE(first->labelState(0), 2);
    QCOMPARE(first->labelState(1), 1);
    pickOption(room, 1);
    QCOMPARE(labelText(room, "label_question_count"), QStringLiteral("试题总数：5题      已答：2题"));

    // Next at the end of a finished part asks first; cancelling keeps the place.
    room->on_btn_next_clicked();
    QCOMPARE(shown<QuestionTypeTipDialog2>().size(), 1);
    press(shown<QuestionTypeTipDialog2>().first(), "btn_cancel");
    QCOMPARE(room->currentPart(), 0);
    // The cancelled dialog is no longer among the shown ones, so first() below picks up the newly
    // opened one.
    room->on_btn_next_clicked();
    QuestionTypeTipDialog2* enter = shown<QuestionTypeTipDialog2>().first();
    QCOMPARE(content(enter), QStringLiteral("进入[题型6]后，[题型1]部分已答题目无法修改。\n\n说明6\n\n是否进[题型6]答题？"));
    press(enter, "btn_confirm");
    QCOMPARE(room->currentPart(), 1);
    // Numbering goes on across parts: the first part used 1 and 2, so the second begins at 3.
    QCOMPARE(room->currentNumber(), QStringLiteral("3"));
    QCOMPARE(first->labelState(1), 2);

    // The earlier part is closed for good.
    first->clickLabel(0);
    QCOMPARE(takeNotice(), QStringLiteral("不可返回上一题型。"));
    room->on_btn_last_clicked();
    QCOMPARE(takeNotice(), QStringLiteral("不可返回上一题型。"));
    QCOMPARE(room->currentNumber(), QStringLiteral("3"));

    // One option of a multiple-choice question is not left behind.
    pickOption(room, 0);
    // With exactly one option picked both ways out are refused, the next button here and the card
    // number below. No option or at least two would let the candidate go.
    room->on_btn_next_clicked();
    QCOMPARE(takeNotice(), QStringLiteral("当前题型为多选题，必须选择两个及以上或者不选才能进入下一题。"));
    room->cardParts().at(1)->clickLabel(2);
    QCOMPARE(takeNotice(), QStringLiteral("当前题型为多选题，必须选择两个及以上或者不选才能进入下一题。"));
    pickOption(room, 1);
    room->on_btn_next_clicked();
    // An empty text means that no notice was raised, so the move went through.
    QVERIFY(takeNotice().isEmpty());
    QCOMPARE(room->currentNumber(), QStringLiteral("4"));
    freeRows(rows);
}

void TstExamRoom::unansweredPartBlocksEntry()
{
    QList<PaperPart*> rows = mockRows({{1, 2}, {6, 2}});
    NewTalkExamForm* room = newRoom();
    room->startMockExam(rows);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), kReadyMs);
    // Question 1 left grey, question 2 answered.
    room->on_btn_next_clicked();
    pickOption(room, 0);
    room->on_btn_next_clicked();
    // Being at the end of the part with its last question answered is not enough; question 1,
    // skipped earlier, still blocks the way.
    QCOMPARE(takeNotice(), QStringLiteral("当前题型[题型1]还有未答完的题，不能进入[题型6]！"));
    // A number of the later part on the card asks the same.
    room->cardParts().at(1)->clickLabel(1);
    QCOMPARE(takeNotice(), QStringLiteral("当前题型[题型1]还有未答完的题，不能进入[题型6]！"));
    QVERIFY(shown<QuestionTypeTipDialog2>().isEmpty());
    // A refused entry leaves the room in its part, and the dialog that asks about entering is not
    // even opened.
    QCOMPARE(room->currentPart(), 0);
    freeRows(rows);
}

void TstExamRoom::refusalNamesTheUnfinishedPart()
{
    QList<PaperPart*> rows = mockRows({{1, 2}, {2, 2}, {6, 2}});
    NewTalkExamForm* room = newRoom();
    room->startMockExam(rows);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), kReadyMs);
    qDeleteAll(shown<QuestionTypeTipDialog>());
    QCOMPARE(partTypes(room), (QList<int>{1, 2, 6}));

    // On the first part with nothing answered, a number two parts on names
    // the part the candidate is in.
    room->cardParts().at(2)->clickLabel(0);
    // The check starts at the candidate's own part, so the first unfinished one is named, although
    // type 2 is unanswered as well.
    QCOMPARE(takeNotice(), QStringLiteral("当前题型[题型1]还有未答完的题，不能进入[题型6]！"));
    // The first part done, the part between is what is left.
    pickOption(room, 0);
    room->on_btn_next_clicked();
    pickOption(room, 0);
    // Question 2 is answered but still shown, which is enough for the first part to count as
    // finished. The search then reaches type 2, whose two questions are untouched.
    room->cardParts().at(2)->clickLabel(1);
    QCOMPARE(takeNotice(), QStringLiteral("当前题型[题型2]还有未答完的题，不能进入[题型6]！"));
    QCOMPARE(room->currentPart(), 0);
    QVERIFY(shown<QuestionTypeTipDialog2>().isEmpty());
    freeRows(rows);
}

// A stored record carries the mode of the exam as its kind; a predicted paper is graded on screen
// but leaves no record.
void TstExamRoom::submissionGradesAndStores_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("mock exam") << 1 << QStringList{"1"};
    QTest::newRow("dialogue exam") << 0 << QStringList{"0"};
    QTest::newRow("predicted paper") << 2 << QStringList{};
}

void TstExamRoom::submissionGradesAndStores()
{
    QFETCH(int, mode);
    QFETCH(QStringList, records);
    QList<PaperPart*> rows = mockRows({{1, 3}});
    // Whichever paper the mode gives, its first part must hold at least three questions that may
    // be left with one option picked. A multiple-choice part would refuse the jump to question 3.
    NewTalkExamForm* room = readyRoom(mode, rows);
    QVERIFY(room);

    // Answer 1, move on to 3: 2 stays grey, 3 is the one shown.
    pickOption(room, 1);
    room->cardParts().first()->clickLabel(2);
    QCOMPARE(room->currentNumber(), QStringLiteral("3"));
    QStringList grey;
    for (const NewTalkExamCell* card : room->cardParts())
        grey << card->unansweredNumbers();
    // The card's list leaves out the question being shown, so 3 is missing although it has no
    // answer.
    QCOMPARE(grey.first(), QStringLiteral("2"));
    QVERIFY(!grey.contains(QStringLiteral("3")));

    room->on_btn_submit_clicked();
    QuestionTypeTipDialog3* confirm = shown<QuestionTypeTipDialog3>().first();
    // The shown question has no answer either: it is listed with the grey ones.
    QStringList open = grey;
    // Goes in at index 1 because the dialog lists numbers in paper order: 2 comes first, then 3,
    // then any numbers from later parts.
    open.insert(1, QStringLiteral("3"));
    QCOMPARE(content(confirm),
             QStringLiteral("您有[%1项]没有选择答案.确定要提交试卷吗?").arg(open.join(QStringLiteral(", "))));
    press(confirm, "btn_cancel");
    QVERIFY(!room->isSubmitted());

    room->on_btn_submit_clicked();
    press(shown<QuestionTypeTipDialog3>().first(), "btn_confirm");
    QVERIFY(room->isSubmitted());
    const SubQuestion* answered = room->keptParts().first()->groups.first()->subQuestions.first();
    // Status 3 means right. Whether option 1 is correct depends on the question drawn, so the
    // verdict is read here and the expected counts and colours follow from it.
    const bool right = answered->userStatus == 3;
    const int total = room->totalCount();
    QCOMPARE(content(shown<QuestionTypeTipDialog4>().first()),
             QStringLiteral("本次共[%1]题\n正确: %2题  错误: %3题  未答: %4题")
                 .arg(total).arg(right ? 1 : 0).arg(right ? 0 : 1).arg(total - 1));
    // Grading gives the label states a new meaning: 2 is right, 1 is wrong and 0 is unanswered,
    // where before 1 marked the shown question.
    QCOMPARE(room->cardParts().first()->labelState(0), right ? 2 : 1);
    QCOMPARE(room->cardParts().first()->labelState(1), 0);
    QCOMPARE(room->cardParts().first()->labelState(2), 0);
    QCOMPARE(recordKinds(), records);
    // The clock runs on until the time is up.
    const QString clock = labelText(room, "label_time");
    // The room's clock does not tick by itself in these tests, so a second is added by hand to
    // show that submitting did not stop it.
    room->receiveTimeOut();
    QVERIFY(labelText(room, "label_time") != clock);

    // Once only: a second confirmation stores nothing more.
    room->receiveDialog3(0);
    QCOMPARE(recordKinds(), records);
    // After grading every number can be visited, answers shown.
    room->cardParts().first()->clickLabel(0);
    QVERIFY(takeNotice().isEmpty());
    QCOMPARE(room->currentNumber(), QStringLiteral("1"));

    // The submit button only says the paper is in; the room stays, and its
    // window's close leaves it, asking nothing and storing nothing more.
    auto* submit = room->findChild<QPushButton*>(QStringLiteral("btn_submit"));
    QTest::mouseClick(submit, Qt::LeftButton);
    QCOMPARE(takeNotice(), QStringLiteral("您已经提交过了。"));
    QPointer<NewTalkExamForm> watched = room;
    room->close();
    QTRY_VERIFY(watched.isNull());
    QVERIFY(shown<QuestionTypeTipDialog4>().isEmpty());
    QVERIFY(shown<QuestionTypeTipDialog3>().isEmpty());
    QVERIFY(shown<QMessageBox>().isEmpty());
    QVERIFY(!TestStore::shared()->isTalkExamOpen());
    QCOMPARE(recordKinds(), records);
    freeRows(rows);
}

void TstExamRoom::gradingEntersTheReviewSchedule_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("noted");
    QTest::newRow("mock exam") << 1 << true;
    QTest::newRow("dialogue exam") << 0 << true;
    // A predicted paper's ids are not the bank's questions.
    QTest::newRow("predicted paper") << 2 << false;
}

void TstExamRoom::gradingEntersTheReviewSchedule()
{
    QFETCH(int, mode);
    QFETCH(bool, noted);
    const QDate today(2024, 6, 3);
    // Grading dates its entries by the store's clock. Fixing it keeps the dates below exact, even
    // if the test runs across midnight.
    StoreClock::setFixedNow(QDateTime(today, QTime(9, 0)));
    QList<PaperPart*> rows = mockRows({{1, 3}});
    NewTalkExamForm* room = readyRoom(mode, rows);
    QVERIFY(room);
    const QList<MainQuestion*>& groups = room->keptParts().first()->groups;
    // The test uses three separate questions: one answered right, one wrong and one left open.
    QVERIFY(groups.size() >= 3);
    const int first = groups.at(0)->subQuestions.first()->queId;
    const int second = groups.at(1)->subQuestions.first()->queId;
    const int third = groups.at(2)->subQuestions.first()->queId;

    // The first question was answered wrong three days ago: a right answer
    // now is its second review. The second is answered wrong, the third not.
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    QVERIFY(schedule->enterWrong(first, today.addDays(-3)));
    // The row is looked up from the question's answer, since the draw decides which questions
    // appear.
    pickOption(room, optionRow(groups.at(0), true));
    room->cardParts().first()->clickLabel(1);
    pickOption(room, optionRow(groups.at(1), false));
    room->cardParts().first()->clickLabel(2);
    room->on_btn_submit_clicked();
    press(shown<QuestionTypeTipDialog3>().first(), "btn_confirm");
    QVERIFY(room->isSubmitted());
    QCOMPARE(groups.at(0)->subQuestions.first()->userStatus, 3);
    QCOMPARE(groups.at(1)->subQuestions.first()->userStatus, 2);

    ReviewItem it;
    QVERIFY(schedule->item(first, it));
    // enterWrong() left one review and one lapse dated three days back. A right answer adds a
    // review and moves the date to today but adds no lapse; an exam that is not noted leaves the
    // entry as it was.
    QCOMPARE(it.reviews, noted ? 2 : 1);
    QCOMPARE(it.lapses, 1);
    QCOMPARE(it.lastReview, noted ? today : today.addDays(-3));
    // item() returns whether the question has an entry. The wrongly answered one had none before,
    // so it gets its first review today only in the noted modes.
    QCOMPARE(schedule->item(second, it), noted);
    if (noted) {
        QCOMPARE(it.reviews, 1);
        QCOMPARE(it.lastReview, today);
    }
    // An unanswered question is not scheduled in any mode, even though grading counts it as open.
    QVERIFY(!schedule->contains(third));

    // A second confirmation grades nothing again.
    room->receiveDialog3(0);
    QVERIFY(schedule->item(first, it));
    QCOMPARE(it.reviews, noted ? 2 : 1);
    freeRows(rows);
}

void TstExamRoom::clockTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 0 << 1 << "考试时间：02:00:00      已用时间：00:00:01";
    QTest::newRow("3600") << 0 << 3600 << "考试时间：02:00:00      已用时间：01:00:00";
    QTest::newRow("kind 2, 3600") << 2 << 3600 << "考试时间：01:30:00      已用时间：01:00:00";
}

void TstExamRoom::clockTexts()
{
    QFETCH(int, kind);
    QFETCH(int, ticks);
    QFETCH(QString, text);
    NewTalkExamForm* room = newRoom();
    room->startTalkExam(kind);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), kReadyMs);
    // One call is one second of exam time, so 3600 calls show as 01:00:00 without an hour of
    // waiting.
    for (int i = 0; i < ticks; ++i)
        room->receiveTimeOut();
    QCOMPARE(labelText(room, "label_time"), text);
    QCOMPARE(room->findChild<QProgressBar*>(QStringLiteral("progress_time"))->value(), ticks);
    // The bar counts in seconds: 90 minutes make 5400, two hours make 7200.
    QCOMPARE(room->findChild<QProgressBar*>(QStringLiteral("progress_time"))->maximum(), kind == 2 ? 5400 : 7200);
}

void TstExamRoom::textsFitInTheRoom_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    ExamClock lastSecond(0);
    // Starts at 1 and so ticks one time less than the total: 7199 ticks of 7200 give 01:59:59, the
    // last text before the time is up.
    for (int i = 1; i < lastSecond.totalSeconds(); ++i)
        lastSecond.tick();
    QTest::newRow("seat number") << "label_3" << QString();
    QTest::newRow("room and candidate") << "label_2" << QString();
    QTest::newRow("clock at the last second") << "label_time" << lastSecond.text();
    QTest::newRow("answered count, four digits") << "label_question_count" << ExamGrading::progressText(1000, 1000);
}

// Every character of the room's header and progress texts is inside its
// label: nothing cut at the edges.
void TstExamRoom::textsFitInTheRoom()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    NewTalkExamForm* room = newRoom();
    room->startTalkExam(1);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), kReadyMs);
    auto* shownLabel = room->findChild<QLabel*>(label);
    // Rows without a text measure what the room itself put into the label; the others replace it
    // with a longest case.
    if (!text.isEmpty())
        shownLabel->setText(text);
    // A new text can change the label's size, so the layout is brought up to date before the
    // rectangle is read.
    room->layout()->activate();
    QCoreApplication::processEvents();
    const QRect place = shownLabel->contentsRect();
    // Measures the text with the label's own font and alignment, inside its own area. A text too
    // wide or too high gives a rectangle that sticks out, and contains() fails.
    const QRect needed = shownLabel->fontMetrics().boundingRect(
        place, int(shownLabel->alignment()) | Qt::TextExpandTabs, shownLabel->text());
    QVERIFY2(place.contains(needed), qPrintable(QStringLiteral("needs %1x%2 of %3x%4")
                                                    .arg(needed.width()).arg(needed.height())
                                                    .arg(place.width()).arg(place.height())));
    // The window still fits the smallest screen the program is made for.
    QVERIFY(room->minimumSizeHint().width() <= 1024);
}

void TstExamRoom::timeUpAsksToSubmit()
{
    QList<PaperPart*> rows = mockRows({{1, 2}});
    NewTalkExamForm* room = newRoom();
    room->startMockExam(rows);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), kReadyMs);
    // Already submitted when the time runs out.
    room->on_btn_submit_clicked();
    // This confirmation stays open and unanswered while the clock runs out below.
    QuestionTypeTipDialog3* early = shown<QuestionTypeTipDialog3>().first();
    // Stops one second short of the 7200 of a mock exam: there must still be only the early
    // dialog. The next tick opens the second one.
    for (int i = 0; i < 7199; ++i)
        room->receiveTimeOut();
    QCOMPARE(shown<QuestionTypeTipDialog3>().size(), 1);
    room->receiveTimeOut();
    QCOMPARE(labelText(room, "label_time"), QStringLiteral("考试时间：02:00:00      已用时间：02:00:00"));
    // The end of the time asks too; both confirmations grade once.
    QCOMPARE(shown<QuestionTypeTipDialog3>().size(), 2);
    press(early, "btn_confirm");
    // With the early dialog gone, first() is the one opened by the clock. Its confirmation meets a
    // graded paper and must not store a second record.
    press(shown<QuestionTypeTipDialog3>().first(), "btn_confirm");
    QCOMPARE(recordKinds(), QStringList{"1"});
    // The clock is gone: later ticks change nothing.
    room->receiveTimeOut();
    QCOMPARE(labelText(room, "label_time"), QStringLiteral("考试时间：02:00:00      已用时间：02:00:00"));
    freeRows(rows);
}

void TstExamRoom::examAnswersLeaveTheBankAlone()
{
    const QString before = userState();
    // One question per type, so each press of next reaches the end of a part and has to pass the
    // dialog for entering the next one.
    QList<PaperPart*> rows = mockRows({{10, 1}, {11, 1}, {12, 1}, {1, 1}});
    NewTalkExamForm* room = newRoom();
    room->startMockExam(rows);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), kReadyMs);
    // The view stays the same while its current cell changes with each move, so currentCell() is
    // asked again for every answer.
    auto* view = room->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cellform"));

    // Fill-in: typed text counts as answered.
    view->currentCell()->findChild<QTextEdit*>(QStringLiteral("textEdit_answer"))->setPlainText(QStringLiteral("答"));
    QCOMPARE(room->answeredCount(), 1);
    room->on_btn_next_clicked();
    press(shown<QuestionTypeTipDialog2>().first(), "btn_confirm");
    // True/false.
    QTest::mouseClick(view->currentCell()->findChild<QWidget*>(QStringLiteral("radioButton")), Qt::LeftButton);
    QCOMPARE(room->answeredCount(), 2);
    QCOMPARE(room->cardParts().at(0)->labelState(0), 2);
    room->on_btn_next_clicked();
    press(shown<QuestionTypeTipDialog2>().first(), "btn_confirm");
    view->currentCell()->findChild<QTextEdit*>(QStringLiteral("textEdit_answer"))->setPlainText(QStringLiteral("要点"));
    room->on_btn_next_clicked();
    press(shown<QuestionTypeTipDialog2>().first(), "btn_confirm");
    pickOption(room, 0);
    QCOMPARE(room->answeredCount(), 4);

    room->on_btn_submit_clicked();
    press(shown<QuestionTypeTipDialog3>().first(), "btn_confirm");
    // Answers given in the exam, and the grading after them, stay out of the user state kept in
    // the bank.
    QCOMPARE(userState(), before);
    freeRows(rows);
}

void TstExamRoom::calculatorKeepsOneWindow()
{
    QPointer<NewTalkExamForm> room = newRoom();
    room->setSkinColor(QStringLiteral("20,120,60,255"));
    // The calculator works while the paper is still drawn.
    room->on_pushButton_clicked();
    // The calculator is a separate window but a child of the room, which is how it is found here
    // and why it goes when the room is deleted.
    QList<Calculator*> open = room->findChildren<Calculator*>();
    QCOMPARE(open.size(), 1);
    QPointer<Calculator> first = open.first();
    QVERIFY(first->isVisible());
    QVERIFY(first->isWindow());
    // The room's own keys 2, 3 and 4 are digits while the calculator has
    // the keyboard.
    QVERIFY(QTest::qWaitForWindowActive(first.data()));
    // Waiting for the active window first matters, as typed keys are meant for the window that has
    // the keyboard. 14 * 3 must come out as 42.
    QTest::keyClicks(first.data(), QStringLiteral("14*3="));
    QCOMPARE(first->displayText(), QStringLiteral("42"));

    // A second press brings the same one back, figures and all.
    first->hide();
    // Hiding keeps the object alive, so the same window returns with its 42; closing, tried next,
    // deletes it.
    room->on_pushButton_clicked();
    QCOMPARE(room->findChildren<Calculator*>().size(), 1);
    QVERIFY(first->isVisible());
    QCOMPARE(first->displayText(), QStringLiteral("42"));

    // Closed, the next press makes a fresh one.
    first->close();
    QTRY_VERIFY(first.isNull());
    room->on_pushButton_clicked();
    QCOMPARE(room->findChildren<Calculator*>().size(), 1);
    QPointer<Calculator> second = room->findChild<Calculator*>();
    QCOMPARE(second->displayText(), QStringLiteral("0"));

    // Deleted directly, without the event loop, so the child calculator must be gone as soon as
    // the call returns.
    delete room.data();
    QVERIFY(second.isNull());
}

void TstExamRoom::windowTitles()
{
    // Each window of the room says what it is, in the task bar too.
    const QList<QPair<QWidget*, QString>> windows = {
        {new HelpDialog, QStringLiteral("帮助")},
        {new QuestionTypeTipDialog, QStringLiteral("试卷描述")},
        {new QuestionTypeTipDialog2, QStringLiteral("进入下一题型")},
        {new QuestionTypeTipDialog3, QStringLiteral("交卷确认")},
        {new QuestionTypeTipDialog4, QStringLiteral("考试结果")},
        {new QuestionTypeTipDialog5, QStringLiteral("提示")},
        {new Calculator, QStringLiteral("计算器")},
    };
    for (const auto& w : windows) {
        // The dialogs are made without a room and never shown, so the title has to be set on
        // construction.
        QCOMPARE(w.first->windowTitle(), w.second);
        delete w.first;
    }
    QList<PaperPart*> rows = mockRows({{1, 1}});
    NewTalkExamForm* room = newRoom();
    room->startMockExam(rows);
    // The title is set when the exam starts, so there is no need to wait for the paper here.
    QCOMPARE(room->windowTitle(), QStringLiteral("模拟考场"));
    freeRows(rows);
}

void TstExamRoom::closingWhileDrawing()
{
    QPointer<NewTalkExamForm> room = newRoom();
    // Returns with the paper not yet drawn, and the test does not wait. Each button pressed below
    // must cope with a room that has no questions.
    room->startTalkExam(2);
    room->on_btn_next_clicked();
    room->on_btn_last_clicked();
    room->on_pushButton_2_clicked();
    room->on_btn_submit_clicked();
    room->close();
    // The room stops counting as open as soon as close() returns, while the object itself is
    // deleted later through the event loop.
    QVERIFY(!NewTalkExamForm::isOpen(*TestStore::shared()));
    QTRY_VERIFY(room.isNull());
}

// Closed by the window manager while the paper description is up: the
// description does not stay behind over the main window.
void TstExamRoom::closingTakesItsNoticesAlong()
{
    QList<PaperPart*> rows = mockRows({{1, 3}});
    QPointer<NewTalkExamForm> room = newRoom();
    room->startMockExam(rows);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), kReadyMs);
    // Confirms that the description is up before closing; without it the check at the end would
    // pass for nothing.
    QCOMPARE(shown<QuestionTypeTipDialog>().size(), 1);
    room->close();
    QTRY_VERIFY(room.isNull());
    QTRY_VERIFY(shown<QuestionTypeTipDialog>().isEmpty());
    freeRows(rows);
}

// Supplies main() with an application object and runs the private slots; those ending in _data
// only feed rows to the test of the same name.
QTEST_MAIN(TstExamRoom)
#include "tst_examroom.moc"
