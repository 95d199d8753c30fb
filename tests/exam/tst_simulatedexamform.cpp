// The earlier mock-exam window on the sample bank: its number table, the
// submission question, a single grading however often it is confirmed, and
// one question at a time after time-up.
#include "ChoiceDialog.h"
#include "ExamPagesFixture.h"
#include "MainQuestion.h"
#include "PaperPart.h"
#include "QuestionTypeButtonCell.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SimulatedExamForm.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace ExamPagesFixture;

namespace {

// The four numbers are red, green, blue and alpha. Red at 250 leaves only five steps to the top,
// which lets clockAndLooks() check the cap: the button's style sheet must hold 255,120,0, where
// green has risen by 20 and red has stopped at 255.
const QString kColour = QStringLiteral("250,100,0,255");

// Turns pairs of type id and count into parts: {{1, 3}, {4, 2}} gives one part asking for 3 of
// type 1 and one asking for 2 of type 4. The parts are plain heap objects that belong to the
// caller, here m_rows, which cleanup() deletes.
QList<PaperPart*> rows(const QList<QPair<int, int>>& typeAndCount)
{
    QList<PaperPart*> list;
    for (const auto& row : typeAndCount) {
        auto* part = new PaperPart;
        part->queTypeId = row.first;
        part->count = row.second;
        list << part;
    }
    return list;
}

// Searches the application's top-level widgets at the moment of the call, so call it again after
// each step rather than keeping the list. Hidden dialogs that still await deletion are not
// counted.
QList<ChoiceDialog*> openDialogs()
{
    QList<ChoiceDialog*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<ChoiceDialog*>(w); dialog && dialog->isVisible())
            dialogs << dialog;
    }
    return dialogs;
}

// Tests compare this count before and after a submission, so records already in the sample bank do
// not matter.
int storedRecords()
{
    return query(QStringLiteral("select count(*) from ConfigTable")).toInt();
}

} // namespace

class TstSimulatedExamForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void numbersFollowTheDrawnQuestions();
    void numberStatesOnTheWay();
    void submissionGradesAndStoresOnce();
    void wrongAnswersEnterTheReviewSchedule();
    void timeUpAsksOneQuestionAtATime();
    void clockAndLooks();

private:
    SimulatedExamForm* startedWindow(const QList<QPair<int, int>>& typeAndCount);

    std::unique_ptr<TempProgramFolder> m_folder;
    QPointer<SimulatedExamForm> m_window;
    QList<PaperPart*> m_rows;
};

void TstSimulatedExamForm::init()
{
    m_folder = openSampleBankInProgramStore();
    QVERIFY(m_folder);
}

// The store is shared by the whole process and outlives each test, so its review book and path are
// reset here. The order matters: dialogs and window go before the rows the window was given, and
// the bank is closed before the folder holding its file is removed.
void TstSimulatedExamForm::cleanup()
{
    for (ChoiceDialog* dialog : openDialogs())
        dialog->close();
    // The pointer is null when a test built its own window, as clockAndLooks() does, or when the
    // window is already gone; deleting null does nothing.
    delete m_window.data();
    // No event loop runs between the tests, so objects waiting on deleteLater() are removed by
    // sending their events by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qDeleteAll(m_rows);
    m_rows.clear();
    TestStore::shared()->reviewBook().release();
    TestStore::shared()->setDBPath(QString());
    closeBank();
    m_folder.reset();
}

// Starts the paper before showing the window and keeps both window and rows in members for
// cleanup(). Call it once per test: a second call would overwrite m_rows and m_window and leave
// the first set undeleted.
SimulatedExamForm* TstSimulatedExamForm::startedWindow(const QList<QPair<int, int>>& typeAndCount)
{
    m_window = new SimulatedExamForm(*TestStore::shared(), nullptr, kColour);
    m_rows = rows(typeAndCount);
    m_window->startMockExam(m_rows);
    m_window->show();
    return m_window;
}

void TstSimulatedExamForm::numbersFollowTheDrawnQuestions()
{
    SimulatedExamForm* window = startedWindow({{1, 3}, {4, 2}});
    // For type 4 the count in the row means groups, and a group can bring several questions. The
    // number is therefore counted from the drawn entries; two groups give at least two questions.
    int groupQuestions = 0;
    for (const MainQuestion* entry : window->entries()) {
        if (entry->queTypeId == 4)
            ++groupQuestions;
    }
    QVERIFY(groupQuestions >= 2);
    const int total = window->entries().size();
    QCOMPARE(total, 3 + groupQuestions);
    // Single questions first, then the groups' questions one after another.
    QCOMPARE(window->entries().at(2)->queTypeId, 1);
    QCOMPARE(window->entries().at(3)->queTypeId, 4);

    QTableWidget* table = window->numberTable()->table();
    // Numbers stand five to a row, rounded up: 5 questions give (5 + 4) / 5 = 1 row, 6 give 10 / 5
    // = 2.
    QCOMPARE(table->rowCount(), (total + 4) / 5);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(window->currentIndex(), 0);
    // The rows stay the caller's and hold no questions.
    QVERIFY(m_rows.first()->groups.isEmpty());
}

void TstSimulatedExamForm::numberStatesOnTheWay()
{
    SimulatedExamForm* window = startedWindow({{1, 7}});
    QCOMPARE(window->entries().size(), 7);
    QTableWidget* table = window->numberTable()->table();
    // Seven questions fill the first row and two cells of the second, so indexes 7 to 9 have a
    // cell but no question. Index 8 below is one of these and must leave the current index alone.
    QCOMPARE(table->rowCount(), 2);
    // An empty cell of the last row sends an index past the numbers.
    window->receiveClicked(8);
    QCOMPARE(window->currentIndex(), 0);

    window->receiveState(0, 3, QStringLiteral("B"));
    QCOMPARE(window->entries().at(0)->subQuestions.first()->userAnswer, QStringLiteral("B"));
    // Down and up move the current index by one. Going to index 1 and back also makes that number
    // visited but unanswered, which is the case the colour check below needs.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("pushButton_downquestion")), Qt::LeftButton);
    QCOMPARE(window->currentIndex(), 1);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("pushButton_upquestion")), Qt::LeftButton);
    QCOMPARE(window->currentIndex(), 0);
    // Moving on from an unanswered number leaves it white.
    QCOMPARE(table->item(0, 1)->background().color(), QColor(255, 255, 255));
}

void TstSimulatedExamForm::submissionGradesAndStoresOnce()
{
    SimulatedExamForm* window = startedWindow({{1, 3}});
    QCOMPARE(window->entries().size(), 3);
    window->receiveState(0, 3, QStringLiteral("B"));
    const int before = storedRecords();

    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("pushButton_submit")), Qt::LeftButton);
    // The click returns while the question is still open, so the dialog does not block and the
    // test can read and press it. The QPointer guards against the dialog being deleted once it is
    // answered.
    QPointer<ChoiceDialog> dialog = window->submissionDialog();
    QVERIFY(dialog);
    auto* message = dialog->findChild<QLabel*>(QStringLiteral("label_message"));
    QCOMPARE(message->textFormat(), Qt::RichText);
    // Three questions less the one answered through receiveState() leaves 2 in the message.
    QCOMPARE(message->text(), QStringLiteral("您还有[<font color=\"#FF0000\">2</font>]项未答.确定要交卷吗？"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButton_save")), Qt::LeftButton);

    QVERIFY(window->isSubmitted());
    QVERIFY(!window->isClockRunning());
    QCOMPARE(storedRecords(), before + 1);
    QTableWidget* table = window->numberTable()->table();
    // After grading, the answered number carries the skin colour from kColour, while an unanswered
    // one turns 255,96,0 instead of staying white.
    QCOMPARE(table->item(0, 0)->background().color(), QColor(250, 100, 0));
    QCOMPARE(table->item(0, 1)->background().color(), QColor(255, 96, 0));
    window->receiveTimeOut();   // a late tick does nothing harmful

    // A later confirmation stores nothing more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("pushButton_submit")), Qt::LeftButton);
    QVERIFY(window->submissionDialog());
    QTest::mouseClick(window->submissionDialog()->findChild<QPushButton*>(QStringLiteral("pushButton_save")),
                      Qt::LeftButton);
    QCOMPARE(storedRecords(), before + 1);
}

void TstSimulatedExamForm::timeUpAsksOneQuestionAtATime()
{
    SimulatedExamForm* window = startedWindow({{1, 2}});
    // Each call counts as one second. The 120 minutes are 7200 seconds, so 7199 ticks must ask
    // nothing and the next one opens the question.
    for (int i = 0; i < 7199; ++i)
        window->receiveTimeOut();
    QVERIFY(openDialogs().isEmpty());
    window->receiveTimeOut();
    QCOMPARE(openDialogs().size(), 1);
    QCOMPARE(openDialogs().first()->findChild<QLabel*>(QStringLiteral("label_message"))->text(),
             QStringLiteral("您还有[<font color=\"#FF0000\">2</font>]项未答.确定要交卷吗？"));
    // Ticks go on while the question is open; they must not stack a second dialog on the first.
    window->receiveTimeOut();
    window->receiveTimeOut();
    QCOMPARE(openDialogs().size(), 1);

    // Cancelled: the next tick asks again.
    QTest::mouseClick(openDialogs().first()->findChild<QPushButton*>(QStringLiteral("pushButton_save_2")),
                      Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(openDialogs().isEmpty());
    window->receiveTimeOut();
    QCOMPARE(openDialogs().size(), 1);
}

void TstSimulatedExamForm::clockAndLooks()
{
    // This window lives on the stack and gets no paper, so the clock and the style are tested
    // without any questions drawn.
    SimulatedExamForm window(*TestStore::shared(), nullptr, kColour);
    auto* clock = window.findChild<QLabel*>(QStringLiteral("label_time_2"));
    // The clock counts upwards: 3599 seconds read 00:59:59, and one more carries through seconds
    // and minutes into the hour.
    for (int i = 0; i < 3599; ++i)
        window.receiveTimeOut();
    QCOMPARE(clock->text(), QStringLiteral("00:59:59"));
    window.receiveTimeOut();
    QCOMPARE(clock->text(), QStringLiteral("01:00:00"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("label_3"))->text(), QStringLiteral("总共时长： 120分钟"));
    // Hover colour capped at 255.
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("pushButton_submit"))
                ->styleSheet()
                .contains(QStringLiteral("rgba(255,120,0,255)")));
    // Without a paper nothing moves and the question asks plainly.
    window.receiveClicked(0);
    // An index of -1 means that no question is current.
    QCOMPARE(window.currentIndex(), -1);
    window.on_pushButton_submit_clicked();
    QCOMPARE(window.submissionDialog()->findChild<QLabel*>(QStringLiteral("label_message"))->text(),
             QStringLiteral("您确定要交卷吗？"));
    window.submissionDialog()->close();
}

void TstSimulatedExamForm::wrongAnswersEnterTheReviewSchedule()
{
    // The bank in use, as the program opens it.
    TestStore::shared()->setDBPath(m_folder->filePath(QStringLiteral("data")));
    // Three cases in one paper: entry 0 gets an answer that must count as wrong, entry 1 one that
    // must not, and entry 2 stays unanswered. Only the first may enter the schedule, so leaving a
    // question out is not treated as a wrong answer.
    SimulatedExamForm* window = startedWindow({{1, 3}});
    const QList<MainQuestion*>& entries = window->entries();
    QCOMPARE(entries.size(), 3);
    window->receiveState(0, 2, QStringLiteral("E"));
    window->receiveState(1, 3, QStringLiteral("A"));
    // Confirms directly, without opening the question first; the grading does not depend on the
    // dialog.
    window->receiveChoiceDialogOk();
    QVERIFY(window->isSubmitted());
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    QVERIFY(schedule->contains(entries.at(0)->subQuestions.first()->queId));
    QVERIFY(!schedule->contains(entries.at(1)->subQuestions.first()->queId));
    QVERIFY(!schedule->contains(entries.at(2)->subQuestions.first()->queId));
}

QTEST_MAIN(TstSimulatedExamForm)
#include "tst_simulatedexamform.moc"
