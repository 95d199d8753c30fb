/*
 * Drives the review page and the question cells with simulated clicks, then compares what the user
 * sees with the stored answers, the journal and the review schedule. Wrong answers noted on
 * earlier days make questions due; opening a review on the fixed day then asks them. All tests
 * share one global store and one fixed clock, so init opens a new sample bank and cleanup takes
 * everything down in a set order. The later tests also work on a cell alone, without the page
 * around it.
 */
#include "BankSchema.h"
#include "ConfigFile.h"
#include "HomeReviewLine.h"
#include "MainQuestion.h"
#include "QuestionAnswerCellForm.h"
#include "QuestionCellForm.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "ReviewSession.h"
#include "SampleSections.h"
#include "SingleQuestionModelFrom.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "StoreStatement.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

const QString kSkin = QStringLiteral("80,153,2,255");
// The expected summaries spell out the day after this one, 11 March 2026, so changing this date
// means changing those texts too.
const QDate kToday(2026, 3, 10);
// Single-choice questions of the sample bank and their right answers;
// 111003 is a deleted one.
const int kGlucose = 111001;   // C
const int kSodiumPump = 111002;   // B
const int kCarrier = 112001;   // B
const int kDeleted = 111003;
// A multiple-choice (X) question; its right answer is ABC.
const int kSecondaryTransport = 111005;

template <typename T>
T* child(QWidget* parent, const char* name)
{
    // Searches by object name and type, and gives null when either does not match.
    return parent->findChild<T*>(QString::fromLatin1(name));
}

void setDay(const QDate& day, const QTime& time = QTime(10, 0))
{
    StoreClock::setFixedNow(QDateTime(day, time));
}

// A wrong answer in practice on `day`, as the cells report it.
void wrongOn(int queId, const QDate& day)
{
    setDay(day);
    QVERIFY(SampleSections::store().reviewBook().noteAnswer(queId, false));
}

QWidget* shownCell(SingleQuestionModelFrom& page)
{
    // Anything but exactly one item in the layout gives null, so a cell left behind after moving
    // on makes the caller's check fail.
    QVBoxLayout* layout = child<QVBoxLayout>(&page, "verticalLayout_add");
    return layout->count() == 1 ? layout->itemAt(0)->widget() : nullptr;
}

int shownQuestion(SingleQuestionModelFrom& page)
{
    // Gives 0 before a review has started, which equals none of the question ids used here.
    return page.reviewSession() ? page.reviewSession()->current() : 0;
}

// Clicks option `letter` of the single-choice cell on show.
void pick(SingleQuestionModelFrom& page, QChar letter)
{
    // The letter gives the table row, so C is row 2. Multiple-choice questions are shown in the
    // same cell class, so this also ticks or unticks their options. The checks stop the helper
    // before a null cell or option is used.
    auto* cell = qobject_cast<QuestionCellForm*>(shownCell(page));
    QVERIFY(cell);
    auto* table = child<QTableWidget>(cell, "tableWidget_questions");
    auto* option = qobject_cast<QuestionAnswerCellForm*>(table->cellWidget(letter.unicode() - 'A', 0));
    QVERIFY(option);
    QTest::mouseClick(child<QLabel>(option, "label_text"), Qt::LeftButton);
}

QString storedStatus(int queId)
{
    // Turned into text to compare with the status codes. In these tests "3" follows a right
    // answer, "2" a wrong one, and "0" stands for a question not yet answered.
    return QString::number(SampleSections::number(QStringLiteral("select userStatus from tQue where queId = ?"), {queId}));
}

int journalRows(int queId)
{
    return SampleSections::number(QStringLiteral("select count(*) from tQueLog where queId = ? and type = '001'"),
                                  {queId});
}

ReviewItem scheduled(int queId)
{
    // Without a schedule, or for a question that is not in it, the caller gets a
    // default-constructed item.
    ReviewItem it;
    const std::shared_ptr<ReviewSchedule> schedule = SampleSections::store().reviewBook().schedule();
    if (schedule)
        schedule->item(queId, it);
    return it;
}

QString summaryText(SingleQuestionModelFrom& page)
{
    QLabel* label = child<QLabel>(&page, "label_reviewSummary");
    // A label that exists but is hidden gives empty text, so the summary checks pass only when the
    // page really shows it.
    return label && label->isVisibleTo(&page) ? label->text() : QString();
}

} // namespace

class TstReviewMode : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reviewsDueQuestionsLikePractice();
    void questionsNoLongerInTheBankAreSkipped();
    void leavingMidwayKeepsWhatWasAnswered();
    void dailyLimitCapsTheSitting();
    void nothingDueShowsTheSummaryAtOnce();
    void multipleChoiceIsJudgedWhenHandedIn_data();
    void multipleChoiceIsJudgedWhenHandedIn();
    void practiceTicksAreNotJudged();
    void journalKeepsTheAnswerHandedIn_data();
    void journalKeepsTheAnswerHandedIn();
    void dailyLimitCountsEverySittingOfTheDay();

private:
    std::unique_ptr<SingleQuestionModelFrom> openReview();
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TstReviewMode::init()
{
    // QtTest calls this before each test and each data row. The old folder goes first, because
    // reset(new ...) alone would build the new folder while the old one still existed.
    m_folder.reset();
    m_folder.reset(new TempProgramFolder);
    QVERIFY(SampleSections::open(m_folder->path()));
}

void TstReviewMode::cleanup()
{
    // Widgets given to deleteLater are destroyed here, while the store they may use is still open.
    // The review book is released before the store closes, and the folder the store was opened in
    // goes last.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SampleSections::store().reviewBook().release();
    SampleSections::close();
    StoreClock::useSystemClock();
    m_folder.reset();
}

std::unique_ptr<SingleQuestionModelFrom> TstReviewMode::openReview()
{
    // The helpers that note wrong answers leave the clock on an earlier day, so it has to be set
    // to today before the review decides what is due.
    setDay(kToday);
    std::unique_ptr<SingleQuestionModelFrom> page(new SingleQuestionModelFrom(SampleSections::store()));
    page->setSkinColor(kSkin);
    page->show();
    page->startReview();
    return page;
}

void TstReviewMode::reviewsDueQuestionsLikePractice()
{
    // Two wrong yesterday, one three days ago and so more overdue; the
    // first also with its practice answer stored.
    setDay(kToday.addDays(-1));
    QCOMPARE(SampleSections::store().updateQueAnswer(kGlucose, QStringLiteral("D"), QStringLiteral("2"),
                                                         QStringLiteral("001")),
             0);
    wrongOn(kGlucose, kToday.addDays(-1));
    wrongOn(kSodiumPump, kToday.addDays(-1));
    wrongOn(kCarrier, kToday.addDays(-3));
    // Counted after the stored practice answer, so the later check sees only the row the review
    // itself adds.
    const int journalBefore = journalRows(kGlucose);

    auto page = openReview();
    QVERIFY(page->reviewSession());
    QCOMPARE(page->reviewSession()->total(), 3);
    QCOMPARE(child<QLabel>(page.get(), "label_title")->text(), QStringLiteral("今日复习"));
    QCOMPARE(child<QLabel>(page.get(), "label_tatol")->text(), QStringLiteral("总题数:3"));
    QVERIFY(!child<QPushButton>(page.get(), "pushButton_up")->isVisible());
    QVERIFY(!child<QPushButton>(page.get(), "pushButton_cellcount")->isVisible());

    QPushButton* next = child<QPushButton>(page.get(), "pushButton_down");
    // The longest overdue question comes first: this one was missed three days ago, the other two
    // yesterday.
    QCOMPARE(shownQuestion(*page), kCarrier);
    pick(*page, QLatin1Char('B'));   // right
    QCOMPARE(page->answeredCount(), 1);
    QTest::mouseClick(next, Qt::LeftButton);

    // Asked afresh, without the answer given before.
    QCOMPARE(shownQuestion(*page), kGlucose);
    QVERIFY(qobject_cast<QuestionCellForm*>(shownCell(*page))->userAnswer().isEmpty());
    pick(*page, QLatin1Char('A'));   // wrong
    QTest::mouseClick(next, Qt::LeftButton);

    QCOMPARE(shownQuestion(*page), kSodiumPump);
    pick(*page, QLatin1Char('B'));   // right
    QTest::mouseClick(next, Qt::LeftButton);

    // Stored as practice answers, each with one journal row for the
    // synchronisation, and each moving the schedule once.
    QCOMPARE(storedStatus(kCarrier), QStringLiteral("3"));
    QCOMPARE(storedStatus(kGlucose), QStringLiteral("2"));
    QCOMPARE(storedStatus(kSodiumPump), QStringLiteral("3"));
    QCOMPARE(journalRows(kGlucose), journalBefore + 1);
    // Two reviews each: the wrong answer noted on the earlier day and the one just given. A count
    // of 3 would mean that moving on judged the same answer again.
    for (int id : {kCarrier, kGlucose, kSodiumPump}) {
        const ReviewItem it = scheduled(id);
        QCOMPARE(it.reviews, 2);
        QCOMPARE(it.lastReview, kToday);
        QVERIFY(it.due > kToday);
    }
    // Missed yesterday and again today, which makes two lapses and puts it back to tomorrow. That
    // is also the next review date the summary has to name.
    QCOMPARE(scheduled(kGlucose).lapses, 2);
    QCOMPARE(scheduled(kGlucose).due, kToday.addDays(1));

    const QString summary = summaryText(*page);
    QVERIFY2(summary.startsWith(QStringLiteral("本次复习 3 题，答对 2 题，答错 1 题。")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("下次复习：2026年3月11日（明天）")), qPrintable(summary));
    // The summary label takes the place of the last cell in the layout instead of being added next
    // to it.
    QCOMPARE(shownCell(*page), child<QLabel>(page.get(), "label_reviewSummary"));

    QCOMPARE(next->text(), QStringLiteral("返回首页"));
    // The spy has to exist before the click, as it records only signals sent after it is made.
    QSignalSpy closed(page.get(), &SingleQuestionModelFrom::sendQuestionsFormCloseEvent);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), 2);
}

void TstReviewMode::questionsNoLongerInTheBankAreSkipped()
{
    wrongOn(kGlucose, kToday.addDays(-2));
    wrongOn(999999, kToday.addDays(-2));   // never in this bank
    wrongOn(kDeleted, kToday.addDays(-1));
    wrongOn(kCarrier, kToday.addDays(-1));

    auto page = openReview();
    // The total counts scheduled questions before any is loaded, so the two that cannot load are
    // still part of the 4.
    QCOMPARE(page->reviewSession()->total(), 4);
    QCOMPARE(shownQuestion(*page), kGlucose);
    // Moves on without an answer. The next two entries cannot be loaded, so one click goes from
    // position 1 to position 4.
    QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_down"), Qt::LeftButton);
    QCOMPARE(shownQuestion(*page), kCarrier);
    QCOMPARE(page->reviewSession()->position(), 4);
    pick(*page, QLatin1Char('B'));
    QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_down"), Qt::LeftButton);

    const ReviewSession::Summary done = page->reviewSession()->summary();
    // Only the last question was answered; the first was shown but left without an answer, so it
    // does not count as reviewed.
    QCOMPARE(done.reviewed, 1);
    QCOMPARE(done.skipped, 2);
    QCOMPARE(done.passed, 1);
    const QString summary = summaryText(*page);
    QVERIFY2(summary.contains(QStringLiteral("有 2 题无法载入，已跳过。")), qPrintable(summary));
    // The one left unanswered and the two that did not load are still due.
    QVERIFY2(summary.contains(QStringLiteral("今天还有 3 题待复习。")), qPrintable(summary));
}

void TstReviewMode::leavingMidwayKeepsWhatWasAnswered()
{
    wrongOn(kGlucose, kToday.addDays(-2));
    wrongOn(kSodiumPump, kToday.addDays(-1));
    {
        // The inner block destroys the page before the store is read, so the checks cover what
        // remains after leaving.
        auto page = openReview();
        QCOMPARE(shownQuestion(*page), kGlucose);
        pick(*page, QLatin1Char('C'));
        QSignalSpy closed(page.get(), &SingleQuestionModelFrom::sendQuestionsFormCloseEvent);
        QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_return"), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), 2);
    }
    QCOMPARE(storedStatus(kGlucose), QStringLiteral("3"));
    QVERIFY(scheduled(kGlucose).due > kToday);
    // Never reached in this sitting: its status is untouched, and its single review is the wrong
    // answer noted the day before. Noting an answer in the review book changes the schedule but
    // not the stored status.
    QCOMPARE(storedStatus(kSodiumPump), QStringLiteral("0"));
    QCOMPARE(scheduled(kSodiumPump).reviews, 1);
    QCOMPARE(SampleSections::store().reviewBook().schedule()->dueCount(kToday), 1);
}

void TstReviewMode::dailyLimitCapsTheSitting()
{
    ConfigFile::setValue(QStringLiteral("Review/DailyLimit"), QStringLiteral("2"));
    wrongOn(kGlucose, kToday.addDays(-1));
    wrongOn(kSodiumPump, kToday.addDays(-1));
    wrongOn(kCarrier, kToday.addDays(-3));
    auto page = openReview();
    // Three are due and the limit is 2, so the sitting takes the most overdue one and the first of
    // the two missed yesterday.
    QCOMPARE(page->reviewSession()->total(), 2);
    QCOMPARE(shownQuestion(*page), kCarrier);

    // Both answered: one question is still due, but the limit leaves none
    // today, as the home page's line says.
    QPushButton* next = child<QPushButton>(page.get(), "pushButton_down");
    pick(*page, QLatin1Char('B'));
    QTest::mouseClick(next, Qt::LeftButton);
    pick(*page, QLatin1Char('A'));
    QTest::mouseClick(next, Qt::LeftButton);
    // dueCount ignores the daily limit and still reports the question that was cut off, while the
    // summary must not mention it.
    QCOMPARE(SampleSections::store().reviewBook().schedule()->dueCount(kToday), 1);
    const QString summary = summaryText(*page);
    QVERIFY2(summary.startsWith(QStringLiteral("本次复习 2 题")), qPrintable(summary));
    QVERIFY2(!summary.contains(QStringLiteral("待复习")), qPrintable(summary));
}

void TstReviewMode::nothingDueShowsTheSummaryAtOnce()
{
    // An answer noted today is due tomorrow at the earliest, so the session is empty and the page
    // goes straight to its summary, with the button already leading home.
    wrongOn(kGlucose, kToday);   // due tomorrow
    auto page = openReview();
    QCOMPARE(page->reviewSession()->total(), 0);
    QCOMPARE(summaryText(*page), QStringLiteral("今天没有到期的复习题。\n下次复习：2026年3月11日（明天）"));
    QCOMPARE(child<QPushButton>(page.get(), "pushButton_down")->text(), QStringLiteral("返回首页"));
}

void TstReviewMode::multipleChoiceIsJudgedWhenHandedIn_data()
{
    // Each row is another way to finish the same ticked answer, and all of them have to lead to
    // exactly one judgement.
    QTest::addColumn<QString>("way");
    QTest::newRow("显示答案") << QStringLiteral("button");
    QTest::newRow("Enter") << QStringLiteral("enter");
    QTest::newRow("next question") << QStringLiteral("next");
    QTest::newRow("leaving the review") << QStringLiteral("return");
}

void TstReviewMode::multipleChoiceIsJudgedWhenHandedIn()
{
    QFETCH(QString, way);
    wrongOn(kSecondaryTransport, kToday.addDays(-1));
    const ReviewItem before = scheduled(kSecondaryTransport);
    auto page = openReview();
    QCOMPARE(shownQuestion(*page), kSecondaryTransport);

    // Ticked on the way to ABC: each tick is stored, none is judged.
    for (QChar letter : {QLatin1Char('A'), QLatin1Char('B'), QLatin1Char('C')})
        pick(*page, letter);
    // The stored status is already right after the third tick, yet the schedule and the answered
    // count have not moved. Storing happens with each tick, judging only on handing in.
    QCOMPARE(storedStatus(kSecondaryTransport), QStringLiteral("3"));
    QCOMPARE(scheduled(kSecondaryTransport).reviews, before.reviews);
    QCOMPARE(page->answeredCount(), 0);

    QWidget* cell = shownCell(*page);
    if (way == QLatin1String("button")) {
        QTest::mouseClick(child<QPushButton>(cell, "pushButton_showanswer"), Qt::LeftButton);
    } else if (way == QLatin1String("enter")) {
        cell->setFocus();
        QTest::keyClick(cell, Qt::Key_Return);
    } else if (way == QLatin1String("next")) {
        QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_down"), Qt::LeftButton);
    } else {
        QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_return"), Qt::LeftButton);
    }

    // One review, judged right: no lapse, and the memory grows.
    const ReviewItem after = scheduled(kSecondaryTransport);
    QCOMPARE(after.reviews, before.reviews + 1);
    QCOMPARE(after.lapses, before.lapses);
    QVERIFY(after.memory.stability > before.memory.stability);
    QVERIFY(after.due > kToday);
    // The page is still owned here, so its session can be read even after the return button was
    // used.
    const ReviewSession::Summary done = page->reviewSession()->summary();
    QCOMPARE(done.reviewed, 1);
    QCOMPARE(done.right, 1);
}

void TstReviewMode::practiceTicksAreNotJudged()
{
    setDay(kToday);
    MainQuestion* group = nullptr;
    QCOMPARE(SampleSections::store().selectQuestionById(group, kSecondaryTransport), 0);
    QVERIFY(group);
    // Declared before the cell and so destroyed after it, since the cell is given pointers to this
    // group and its question.
    std::unique_ptr<MainQuestion> owned(group);
    SubQuestion* question = group->subQuestions.first();
    std::unique_ptr<QuestionCellForm> cell(new QuestionCellForm(SampleSections::store()));
    cell->setQuestionData(1, group, question, question->options, 0);
    cell->show();

    // A partial tick is wrong, yet enters nothing: only the answer handed
    // in is judged, and a right one leaves an unscheduled question alone.
    cell->receiveclicked(0);
    cell->receiveclicked(1);
    QCOMPARE(storedStatus(kSecondaryTransport), QString::number(BankSchema::Wrong));
    cell->receiveclicked(2);
    cell->handIn();
    QVERIFY(!SampleSections::store().reviewBook().schedule()->contains(kSecondaryTransport));

    // Handed in wrong (C taken back), it enters once: one review, one lapse.
    cell->receiveclicked(2);
    QTest::mouseClick(child<QPushButton>(cell.get(), "pushButton_showanswer"), Qt::LeftButton);
    QCOMPARE(scheduled(kSecondaryTransport).reviews, 1);
    QCOMPARE(scheduled(kSecondaryTransport).lapses, 1);
    // Nothing new to hand in: showing the answer again and leaving the
    // cell judge nothing more.
    QTest::mouseClick(child<QPushButton>(cell.get(), "pushButton_showanswer"), Qt::LeftButton);
    cell.reset();
    QCOMPARE(scheduled(kSecondaryTransport).reviews, 1);
}

void TstReviewMode::journalKeepsTheAnswerHandedIn_data()
{
    // Letters tick or untick an option, "|" hands the answer in, "^" is a
    // synchronisation: the record server has every row so far.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("journal");   // the answers synchronised, in order
    // Ticks made before handing in rewrite one journal row, so ABC gives a single row and not
    // three. In the second row the second B takes the first one back, which leaves A and C.
    QTest::newRow("ticked to ABC") << "ABC|" << " A B C";
    QTest::newRow("one taken back") << "ABBC|" << " A C";
    QTest::newRow("left unhanded") << "AB" << " A B";
    // Handing in closes the row: AB stays as it was judged, and the later C starts a second row
    // with the whole answer ABC.
    QTest::newRow("handed in, then changed") << "AB|C|" << " A B; A B C";
    // A row the server already has may not be rewritten. The mark after A keeps that row, and B
    // and C then share a new one.
    QTest::newRow("a tick already sent stays") << "A^BC|" << " A; A B C";
}

void TstReviewMode::journalKeepsTheAnswerHandedIn()
{
    QFETCH(QString, steps);
    QFETCH(QString, journal);
    setDay(kToday);
    MainQuestion* group = nullptr;
    QCOMPARE(SampleSections::store().selectQuestionById(group, kSecondaryTransport), 0);
    QVERIFY(group);
    std::unique_ptr<MainQuestion> owned(group);
    SubQuestion* question = group->subQuestions.first();
    std::unique_ptr<QuestionCellForm> cell(new QuestionCellForm(SampleSections::store()));
    cell->setQuestionData(1, group, question, question->options, 0);
    for (const QChar step : steps) {
        if (step == QLatin1Char('|')) {
            cell->handIn();
        } else if (step == QLatin1Char('^')) {
            // The highest lsh is the newest journal row, so recording it as the synchronised id
            // covers each row written so far.
            const int last = SampleSections::number(QStringLiteral("select max(lsh) from tQueLog"));
            QCOMPARE(SampleSections::store().setSysConfig(
                         BankSchema::kSysDataSynchronization,
                         QStringLiteral("[{\"tableName\":\"tQueLog\",\"id\":\"%1\"}]").arg(last)),
                     0);
        } else {
            cell->receiveclicked(step.unicode() - 'A');
        }
    }
    // The cell is destroyed before the journal is read, so anything it writes on closing is
    // included. For "AB" this is the only end the answer gets.
    cell.reset();
    StoreStatement rows(SampleSections::store(),
                        QStringLiteral("select userAnswer from tQueLog where queId = ? and type = '001' order by lsh"),
                        {kSecondaryTransport});
    QVERIFY(rows.exec());
    QStringList answers;
    while (rows.next())
        answers << rows.text(0);
    // Stored answers carry a space before each letter, hence " A B; A B C" for two rows. This
    // check also makes sure the list is not empty before its last entry is used below.
    QCOMPARE(answers.join(QLatin1Char(';')), journal);
    // The question keeps the last answer given.
    QCOMPARE(SampleSections::number(QStringLiteral("select count(*) from tQue where queId = ? and userAnswer = ?"),
                                    {kSecondaryTransport, answers.constLast()}),
             1);
}

void TstReviewMode::dailyLimitCountsEverySittingOfTheDay()
{
    ConfigFile::setValue(QStringLiteral("Review/DailyLimit"), QStringLiteral("2"));
    wrongOn(kGlucose, kToday.addDays(-1));
    wrongOn(kSodiumPump, kToday.addDays(-1));
    wrongOn(kCarrier, kToday.addDays(-3));
    {
        auto page = openReview();
        QCOMPARE(page->reviewSession()->total(), 2);
        pick(*page, QLatin1Char('B'));   // kCarrier, right
        QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_return"), Qt::LeftButton);
    }
    HomeReviewLine line(SampleSections::store().reviewBook());
    line.refresh();
    // Two questions are still due, but one of the day's two reviews is used up, so the line offers
    // only 1.
    QCOMPARE(line.count(), 1);
    {
        auto page = openReview();
        QCOMPARE(page->reviewSession()->total(), 1);
        QCOMPARE(shownQuestion(*page), kGlucose);
        pick(*page, QLatin1Char('A'));   // wrong: due again tomorrow, still one of today's
        QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_down"), Qt::LeftButton);
    }
    // Two reviewed today: the limit is reached although one is still due.
    line.refresh();
    QCOMPARE(line.count(), 0);
    QCOMPARE(SampleSections::store().reviewBook().schedule()->dueCount(kToday), 1);
    auto page = openReview();
    // A third sitting on the same day gets nothing, although one question is still due.
    QCOMPARE(page->reviewSession()->total(), 0);

    // A new day has its own limit.
    setDay(kToday.addDays(1));
    line.refresh();
    // The question missed in the second sitting is now due, along with the one the limit held
    // back, and together they fill the new day's limit of 2.
    QCOMPARE(line.count(), 2);
}

QTEST_MAIN(TstReviewMode)
#include "tst_reviewmode.moc"
