/*
 * Exercises HomePageWidget against the sample bank: its figures, study sentence and history rows,
 * the exam date, the tutorial links, the bank clean-up and the figures kept beside the bank
 * between starts. A case calls openBank() for a fresh program folder, writes answers through the
 * shared store, builds the page and lets refresh() or visit() call initData() and wait for the
 * load to end. The order matters, because the page's constructor already applies the link defaults
 * and runs the clean-up, so settings and bank must be ready by then. The store clock stands at
 * noon on 2026-03-15 during the cases, while file times come from the system clock.
 */
#include <QtTest>

#include "BankBackup.h"
#include "ConfigFile.h"
#include "FontSetup.h"
#include "HomeFiguresCache.h"
#include "HomePageTableCell.h"
#include "HomePageWidget.h"
#include "HomeReviewLine.h"
#include "LabelElider.h"
#include "MainWidget.h"
#include "MyMessageBox.h"
#include "RemoveExtraDataDialog.h"
#include "SampleBank.h"
#include "ServiceDialogFactory.h"
#include "SetExamTime.h"
#include "SqliteClass.h"
#include "StartUpStep.h"
#include "SectionRow.h"
#include "StoreClock.h"
#include "StoreStatement.h"
#include "StudyDays.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>

#include <memory>

namespace {
const QDate kToday(2026, 3, 15);
// The store clock's "now" in every case: the page's day comes from it.
const QDateTime kNow(kToday, QTime(12, 0));
// Questions of the sample bank, section 111 of chapter 11.
const int kFirstQuestion = 111001;   // answer C
// Lies in the same section as the first, so answering both gives a single history row.
const int kSecondQuestion = 111002;

// Searches the whole tree below the widget by object name and type. No match gives null, so the
// names used in the tests have to follow those of the widgets.
template <class T>
T* child(QWidget* widget, const char* name)
{
    return widget->findChild<T*>(QLatin1String(name));
}

QString statusOf(int queId)
{
    StoreStatement st(*TestStore::shared(), QStringLiteral("select userStatus from tQue where queId=?"), {queId});
    return st.exec() && st.next() ? st.text(0) : QStringLiteral("<none>");
}

int rowCount(const QString& sql)
{
    StoreStatement st(*TestStore::shared(), sql);
    return st.exec() && st.next() ? st.toInt(0) : -1;
}

void answer(int queId, const QString& given, const QString& status, const QDateTime& when)
{
    // The answer is to be dated `when`, so the clock moves there for the write and back to kNow
    // afterwards; otherwise the page would take the day of the answer for today.
    StoreClock::setFixedNow(when);
    QCOMPARE(TestStore::shared()->updateQueAnswer(queId, given, status, QStringLiteral("001")), 0);
    StoreClock::setFixedNow(kNow);
}

// Refreshes the page and waits for its history to arrive.
void refresh(HomePageWidget& home)
{
    QLabel* state = child<QLabel>(&home, "label_studystate");
    // Emptied first, so that text found below can only come from this refresh and not from an
    // earlier one.
    state->clear();
    home.initData();
    QTRY_VERIFY(!state->text().isEmpty() && !home.isLoading());
}

QString examTimeStored()
{
    // Stays empty when the table has no such row, and the result is then an empty string, as the
    // refused dates expect.
    std::optional<ConfigTableRow> row;
    TestStore::shared()->selectConfigTable(QStringLiteral("ExamTime"), row);
    return row ? row->v1 : QString();
}
}

class TestHomePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void daysFromToday_data();
    void daysFromToday();
    void statistics_data();
    void statistics();
    void studySentence_data();
    void studySentence();
    void figuresOfAnEarlierVisitAreNotShown();
    void earlyLoadStandsForTheFirstVisit_data();
    void earlyLoadStandsForTheFirstVisit();
    void keptFiguresShowAtOnceForTheSameBankOnly();
    void validStartReadsNoWholeBank();
    void figuresAfterARestoreOrANewSubject();
    void windowShowsTheRestoredFigures();
    void damagedKeptFiguresReadAsNone_data();
    void damagedKeptFiguresReadAsNone();
    void skinChangeReachesShownRowsAndBars();
    void chosenExamDate_data();
    void chosenExamDate();
    void storedExamDateCountsDown();
    void tutorialLinkDefaults_data();
    void tutorialLinkDefaults();
    void tutorialLinksOpenOrSayWhy_data();
    void tutorialLinksOpenOrSayWhy();
    void historyRowOpensItsSectionOnce();
    void historyRowTextEndsWithinItsWidth_data();
    void historyRowTextEndsWithinItsWidth();
    void cleanUpRule_data();
    void cleanUpRule();
    void cleanUpSteps_data();
    void cleanUpSteps();

private:
    // A program folder with the sample bank open; `settings` joins the
    // test Config.ini.
    void openBank(const QString& settings);
    // The bank opened again, as by the next start.
    void restart();
    // Kept for the whole case, since restart() and the tests build their paths from it.
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TestHomePage::initTestCase()
{
    // When initTestCase() fails, Qt Test runs none of the test functions, so a missing sample bank
    // is reported once and not by case after case.
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TestHomePage::init()
{
    // Runs before each data row too, so a clock moved by an earlier row does not carry over.
    StoreClock::setFixedNow(kNow);
}

void TestHomePage::cleanup()
{
    StoreClock::useSystemClock();
    // The hook set in cleanUpRule() holds a reference to a local counter, so it must be gone
    // before another page could call it.
    ServiceDialogFactory::setBankCleanUp({});
    // The exam time dialogs are top-level windows that could outlast their page. The list is
    // returned by value, so deleting a widget does not disturb the loop.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("SetExamTime"))
            delete widget;
    }
    m_folder.reset();
}

void TestHomePage::openBank(const QString& settings)
{
    // Released on its own first: reset(new ...) alone would build the new folder while the old one
    // still existed.
    m_folder.reset();
    m_folder.reset(new TempProgramFolder(TempProgramFolder::defaultConfig() + settings));
    QVERIFY(SampleBank::installInto(m_folder->path()));
    QCOMPARE(TestStore::shared()->openDB(m_folder->filePath(QStringLiteral("data")),
                                                ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
}

void TestHomePage::restart()
{
    // Opens the bank in the same folder without installing it anew, so the answers and the kept
    // figures beside it survive, as they would a restart.
    QCOMPARE(TestStore::shared()->openDB(m_folder->filePath(QStringLiteral("data")),
                                                ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
}

void TestHomePage::daysFromToday_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("days");
    QTest::newRow("today") << "2026-03-15" << 0;
    QTest::newRow("tomorrow") << "2026-03-16" << 1;
    // Past days come out negative, so the sign tells an expired date from a coming one.
    QTest::newRow("ten days ago") << "2026-03-05" << -10;
    // No 29 February lies between the two dates, hence 365.
    QTest::newRow("across a year") << "2027-03-15" << 365;
    QTest::newRow("unpadded") << "2026-3-1" << -14;
    // Text that is no complete, real date counts as 0 days, the same result as today's date; a
    // caller cannot tell the two apart by the number.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("missing day") << "2026-03" << 0;
    QTest::newRow("not a number") << "2026-03-xx" << 0;
    QTest::newRow("no such day") << "2026-02-30" << 0;
}

void TestHomePage::daysFromToday()
{
    QFETCH(QString, date);
    QFETCH(int, days);
    QCOMPARE(StudyDays::daysFrom(kToday, date), days);
}

void TestHomePage::statistics_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("rateMaximum");
    QTest::addColumn<int>("rateValue");
    // With nothing answered the right rate has a maximum of 100, not 0: a QProgressBar whose
    // minimum and maximum are both 0 shows a busy indicator.
    QTest::newRow("newcomer") << false
                              << QStringLiteral("总题数: 95\t已做题数: 0\t正确题数: 0\t错误题数: <font color=\"#FF0000\">0</font> \t主观题: 0")
                              << 100 << 0;
    // Status 3 counts as right, 2 as wrong and 1, given without an answer, under 主观题. That makes 1
    // + 1 + 1 = 3 done, and the rate bar stands at 1 of 3.
    QTest::newRow("right, wrong and viewed")
        << true << QStringLiteral("总题数: 95\t已做题数: 3\t正确题数: 1\t错误题数: <font color=\"#FF0000\">1</font> \t主观题: 1")
        << 3 << 1;
}

void TestHomePage::statistics()
{
    QFETCH(bool, answered);
    QFETCH(QString, line);
    QFETCH(int, rateMaximum);
    QFETCH(int, rateValue);
    // Type=2 marks the bank clean-up as done, so building the page leaves the bank alone (see
    // cleanUpRule_data()).
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n"));
    if (answered) {
        const QDateTime when(kToday, QTime(9, 30));
        answer(kFirstQuestion, QStringLiteral(" C"), QStringLiteral("3"), when);
        answer(kSecondQuestion, QStringLiteral(" A"), QStringLiteral("2"), when);
        answer(112001, QString(), QStringLiteral("1"), when);
        // Deleted questions are never counted.
        answer(111003, QStringLiteral(" C"), QStringLiteral("3"), when);
    }
    HomePageWidget home(*TestStore::shared());
    refresh(home);

    QCOMPARE(child<QLabel>(&home, "label_text")->text(), line);
    QProgressBar* study = child<QProgressBar>(&home, "progress_study_progress");
    // The full question count is the maximum in both rows; answers move only the value.
    QCOMPARE(study->maximum(), 95);
    QCOMPARE(study->value(), answered ? 3 : 0);
    QProgressBar* rate = child<QProgressBar>(&home, "progress_right_rate");
    QCOMPARE(rate->minimum(), 0);
    QCOMPARE(rate->maximum(), rateMaximum);
    QCOMPARE(rate->value(), rateValue);
    // Without history the prompt with the start button shows.
    QCOMPARE(child<QStackedWidget>(&home, "stackedWidget")->currentIndex(), answered ? 0 : 1);
    if (!answered)
        QCOMPARE(child<QLabel>(&home, "label_studystate")->text(), QStringLiteral("开启您的学习之旅吧!"));
}

void TestHomePage::studySentence_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("today") << 0 << QStringLiteral("今天已经学习过了，真勤快!");
    QTest::newRow("yesterday") << 1 << QStringLiteral("您昨天来学习过,继续保持哦!");
    // Calendar days count, not elapsed hours: from 23:59 on 5 March to noon on 15 March is about
    // nine and a half days, yet the sentence says 10.
    QTest::newRow("ten days ago") << 10 << QStringLiteral("您已经[10]天没来学习，今天要努力了！");
}

void TestHomePage::studySentence()
{
    QFETCH(int, daysAgo);
    QFETCH(QString, sentence);
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n"));
    // The most recent practice decides, late in the evening as at midnight.
    answer(kFirstQuestion, QStringLiteral(" C"), QStringLiteral("3"), QDateTime(kToday.addDays(-daysAgo), QTime(23, 59)));
    // An older practice in another section, 20 days before the first: for the last row 13
    // February. It must not influence the sentence, but it adds a second history row.
    answer(212001, QStringLiteral(" A"), QStringLiteral("2"), QDateTime(kToday.addDays(-daysAgo - 20), QTime(8, 0)));
    HomePageWidget home(*TestStore::shared());
    refresh(home);

    QCOMPARE(child<QLabel>(&home, "label_studystate")->text(), sentence);
    QCOMPARE(child<QStackedWidget>(&home, "stackedWidget")->currentIndex(), 0);
    // The history has one row per section: two answers in two sections give two rows.
    QCOMPARE(home.historyCount(), 2);
    QTableWidget* table = child<QTableWidget>(&home, "tableWidget");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->rowHeight(0), 80);
    // The latest practice comes first, so row 0 belongs to the first question's section although
    // its id is the lower one.
    auto* first = qobject_cast<HomePageTableCell*>(table->cellWidget(0, 0));
    QVERIFY(first);
    // The row is not shown here: its label holds the whole text, shown as far as it fits.
    QVERIFY(first->findChild<LabelElider*>()->fullText().startsWith(
        QStringLiteral("第一章 细胞的基本功能 > 第一节 细胞膜的物质转运功能 > ")));
    QVERIFY(child<QLabel>(&home, "label_text")->text().contains(QStringLiteral("已做题数: 2\t")));
}

void TestHomePage::figuresOfAnEarlierVisitAreNotShown()
{
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n"));
    HomePageWidget home(*TestStore::shared());
    refresh(home);
    QLabel* figures = child<QLabel>(&home, "label_text");
    QVERIFY(figures->text().contains(QStringLiteral("已做题数: 0\t")));

    // Back from practice with one more answer: the store kept the figures
    // current as it wrote it, so they show at once, without a count.
    answer(kFirstQuestion, QStringLiteral(" C"), QStringLiteral("3"), QDateTime(kToday, QTime(10, 0)));
    home.initData();
    // Read without running the event loop after initData(), so the figures must have been set
    // within that call.
    QVERIFY(figures->text().contains(QStringLiteral("已做题数: 1\t")));
    QTRY_VERIFY(!home.isLoading());
    QCOMPARE(child<QProgressBar>(&home, "progress_study_progress")->value(), 1);
    // The row arrives with the load, later than the figures, which is why this waits and the
    // figures above do not.
    QTRY_COMPARE(home.historyCount(), 1);

    // A write the figures do not follow: until the count arrives the old
    // ones are gone.
    QCOMPARE(TestStore::shared()->execSql(
                 QStringLiteral("update tQue set userStatus = '2' where queId = %1").arg(kSecondQuestion)),
             0);
    home.initData();
    // execSql() went past updateQueAnswer(), so the store's running figures no longer match the
    // table. The label has to be empty before the event loop runs again.
    QVERIFY(figures->text().isEmpty());
    QTRY_VERIFY(figures->text().contains(QStringLiteral("已做题数: 2\t")));
    QTRY_VERIFY(!home.isLoading());

    // A second refresh while the first still loads ends with one load's rows.
    QLabel* state = child<QLabel>(&home, "label_studystate");
    state->clear();
    home.initData();
    home.initData();
    // The sentence was cleared before both calls, so its return together with the end of loading
    // shows that the later request is finished too.
    QTRY_VERIFY(!home.isLoading() && !state->text().isEmpty());
    QCOMPARE(home.historyCount(), 1);
}

void TestHomePage::earlyLoadStandsForTheFirstVisit_data()
{
    QTest::addColumn<bool>("answerInBetween");
    QTest::newRow("store unchanged") << false;
    QTest::newRow("an answer in between") << true;
}

void TestHomePage::earlyLoadStandsForTheFirstVisit()
{
    QFETCH(bool, answerInBetween);
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n"));
    HomePageWidget home(*TestStore::shared());
    // Loads before the page is visited; the first initData() may then use this result instead of
    // reading again, provided the store has not changed since.
    home.startLoading();
    QLabel* figures = child<QLabel>(&home, "label_text");
    QTRY_VERIFY(!home.isLoading() && !figures->text().isEmpty());
    QVERIFY(figures->text().contains(QStringLiteral("已做题数: 0\t")));

    if (answerInBetween)
        answer(kFirstQuestion, QStringLiteral(" C"), QStringLiteral("3"), QDateTime(kToday, QTime(10, 0)));
    home.initData();
    if (!answerInBetween) {
        // Nothing to read again: the figures stay and no load starts.
        QVERIFY(!home.isLoading());
        QVERIFY(figures->text().contains(QStringLiteral("已做题数: 0\t")));
        // Zero rows are right here, as the untouched sample bank has no practice.
        QCOMPARE(home.historyCount(), 0);
    } else {
        // The history is read again; the figures followed the answer.
        QVERIFY(figures->text().contains(QStringLiteral("已做题数: 1\t")));
        QTRY_COMPARE(home.historyCount(), 1);
        QTRY_VERIFY(!home.isLoading());
    }

    // Only the first visit: later ones always read again.
    answer(kSecondQuestion, QStringLiteral(" A"), QStringLiteral("2"), QDateTime(kToday, QTime(11, 0)));
    home.initData();
    // The earlier answer, if any, and this one add up: 1 + 1 = 2 with an answer in between,
    // otherwise 0 + 1 = 1.
    QTRY_VERIFY(figures->text().contains(answerInBetween ? QStringLiteral("已做题数: 2\t")
                                                         : QStringLiteral("已做题数: 1\t")));
}

namespace {
// As after a restart some time later: the bank was last written then.
void lastWritten(const QString& file, int secondsAgo)
{
    QFile bank(file);
    QVERIFY(bank.open(QIODevice::ReadWrite));
    // The time is real, not the store clock's. HomeFiguresCache gives no stamp for a bank written
    // moments ago, so tests that expect kept figures have to age the file first.
    QVERIFY(bank.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

QByteArray contentOf(const QString& file)
{
    // A file that cannot be opened reads as empty.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The history rows once the page has shown them all (the sentence on the
// last day of study follows the last row).
int historyShown(HomePageWidget& home)
{
    // The label is not cleared here: visit() does that before its initData(), so this has to
    // follow a visit. Otherwise an old sentence would end the wait too early.
    QLabel* state = child<QLabel>(&home, "label_studystate");
    if (!QTest::qWaitFor([&] { return !state->text().isEmpty() && !home.isLoading(); }))
        return -1;
    return home.historyCount();
}

// A visit of `home`: whether the figures with `done` answered questions
// show at once or only once the page's own count has arrived.
void visit(HomePageWidget& home, int done, bool atOnce)
{
    QLabel* figures = child<QLabel>(&home, "label_text");
    // The tab ends the number, so a search for 1 does not match a page that shows 10 or 12.
    const QString line = QStringLiteral("已做题数: %1\t").arg(done);
    // Set again as the history has arrived (see historyShown()).
    child<QLabel>(&home, "label_studystate")->clear();
    home.initData();
    // Judged before the event loop runs: figures seen now were at hand, an empty label means that
    // the page had to start its own count.
    if (atOnce)
        QVERIFY2(figures->text().contains(line), qPrintable(figures->text()));
    else
        QVERIFY2(figures->text().isEmpty(), qPrintable(figures->text()));
    QTRY_VERIFY(figures->text().contains(line));
    QTRY_VERIFY(!home.isLoading());
}
}

void TestHomePage::keptFiguresShowAtOnceForTheSameBankOnly()
{
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n"));
    const QString bank = m_folder->filePath(QStringLiteral("data/MedicalDB.db"));
    // The name is derived from the bank's path, so an object made just for this purpose gives the
    // same file the page uses.
    const QString kept = HomeFiguresCache(bank).cacheFile();
    lastWritten(bank, 3600);
    {
        HomePageWidget home(*TestStore::shared());
        // Nothing is kept yet, so this first visit has to count; what it counts is kept for the
        // next start.
        visit(home, 0, false);
    }
    QVERIFY(QFile::exists(kept));

    // The next start shows them before its own count arrives.
    restart();
    {
        HomePageWidget home(*TestStore::shared());
        visit(home, 0, true);
        QCOMPARE(child<QProgressBar>(&home, "progress_study_progress")->maximum(), 95);
    }

    // Answered since: the store keeps the figures current, and the page
    // keeps them beside the bank as it closes.
    answer(kFirstQuestion, QStringLiteral(" C"), QStringLiteral("3"), QDateTime(kToday, QTime(10, 0)));
    {
        HomePageWidget home(*TestStore::shared());
        visit(home, 1, true);
        // The answer has just written the bank, so the file is aged while the page is still open.
        // The figures kept on closing then belong to the time the next start will find.
        lastWritten(bank, 1800);
    }
    restart();
    {
        HomePageWidget home(*TestStore::shared());
        visit(home, 1, true);
    }

    // Written after they were kept, as by another program: they are another
    // bank's, so none show until the count; the count is kept at once.
    const QByteArray before = contentOf(kept);
    restart();
    QCOMPARE(TestStore::shared()->execSql(
                 QStringLiteral("update tQue set userStatus = '2' where queId = %1").arg(kSecondQuestion)),
             0);
    restart();
    // The kept figures belong to a bank written 1800 seconds ago. A time of 900 seconds ago makes
    // this a different state of the file, so they may not be shown.
    lastWritten(bank, 900);
    {
        HomePageWidget home(*TestStore::shared());
        visit(home, 2, false);
        // Checked while the page is still open: the new count must be on disk before the page
        // closes.
        QVERIFY(contentOf(kept) != before);
    }
    restart();
    HomePageWidget home(*TestStore::shared());
    visit(home, 2, true);
}

void TestHomePage::validStartReadsNoWholeBank()
{
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n"));
    SqliteClass* store = TestStore::shared();
    // 20,000 more questions, copies of the first in another section (a large
    // bank's sections each hold a small part of it).
    QStringList columns;
    {
        StoreStatement st(*TestStore::shared(), QStringLiteral("pragma table_info(tQue)"));
        QVERIFY(st.exec());
        // Column 1 of table_info is the column's name. Taking the list from the table keeps the
        // copy complete when tQue gains a column.
        while (st.next())
            columns << st.text(1);
    }
    QStringList copied = columns;
    // The anchors confine the replacement to the whole name; a column that merely contains it
    // stays as it is.
    copied.replaceInStrings(QRegularExpression(QStringLiteral("^queId$")), QStringLiteral("n.i"));
    // The copies go to the section of question 212001, so the history row for the first question's
    // section does not have to deal with 20,000 more questions.
    const int otherSection = rowCount(QStringLiteral("select cateListId from tQue where queId = 212001"));
    copied.replaceInStrings(QRegularExpression(QStringLiteral("^cateListId$")), QString::number(otherSection));
    // The series runs from 1000001 to 1020000 inclusive, which is 20,000 rows, with ids above the
    // six-digit ones used elsewhere in these tests.
    QCOMPARE(store->execSql(QStringLiteral("with recursive n(i) as (select 1000001 union all select i + 1 from n "
                                           "where i < 1020000) insert into tQue(%1) select %2 from n, tQue "
                                           "where tQue.queId = %3")
                                .arg(columns.join(QLatin1Char(',')), copied.join(QLatin1Char(',')))
                                .arg(kFirstQuestion)),
             0);
    // Answered only after the copying. Done before, the copies would have taken over the answer
    // and the figures would not read 1.
    answer(kFirstQuestion, QStringLiteral(" C"), QStringLiteral("3"), QDateTime(kToday, QTime(9, 0)));
    const int bankPages = rowCount(QStringLiteral("pragma page_count"));
    // Makes the limit of 100 pages below meaningful: it is then less than a tenth of the bank.
    QVERIFY2(bankPages > 1000, qPrintable(QString::number(bankPages)));
    const QString bank = m_folder->filePath(QStringLiteral("data/MedicalDB.db"));
    lastWritten(bank, 3600);
    restart();
    {
        HomePageWidget home(*TestStore::shared());
        visit(home, 1, false);
        // The count reads the whole bank: the measure sees it.
        QVERIFY2(store->pagesRead() > bankPages / 2, qPrintable(QString::number(store->pagesRead())));
        QCOMPARE(historyShown(home), 1);
    }

    // The next start: figures, history and today's review without reading
    // more than a few pages of the bank.
    restart();
    HomePageWidget home(*TestStore::shared());
    visit(home, 1, true);
    // The count is negative until it is known. Waiting for it brings the reads for today's review
    // into the measure.
    QTRY_VERIFY(home.reviewLine()->count() >= 0);
    QCOMPARE(historyShown(home), 1);
    // After more than 500 pages in the visit before, this can hold only because the number starts
    // again when restart() opens the bank.
    QVERIFY2(store->pagesRead() < 100, qPrintable(QString::number(store->pagesRead())));
}

void TestHomePage::figuresAfterARestoreOrANewSubject()
{
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n"));
    SqliteClass* store = TestStore::shared();
    const QString bank = m_folder->filePath(QStringLiteral("data/MedicalDB.db"));
    const QString backup = m_folder->filePath(QStringLiteral("data/BKMedicalDB.db"));
    answer(kFirstQuestion, QStringLiteral(" C"), QStringLiteral("3"), QDateTime(kToday, QTime(9, 0)));
    // The copy is taken with one question answered, the open bank goes on to two and later three,
    // so the figure shown tells which bank it came from.
    QCOMPARE(store->copyOpenDBTo(backup), 0);
    answer(kSecondQuestion, QStringLiteral(" A"), QStringLiteral("2"), QDateTime(kToday, QTime(10, 0)));
    lastWritten(bank, 3600);
    {
        HomePageWidget home(*TestStore::shared());
        visit(home, 2, false);
        QCOMPARE(historyShown(home), 1);
        answer(212001, QStringLiteral(" A"), QStringLiteral("2"), QDateTime(kToday, QTime(11, 0)));
        // As the page closes it keeps figures for this state of the bank, with three answers;
        // these are the ones that must not appear after the restore.
        lastWritten(bank, 1800);
    }

    // The backup put back in the bank's place, as a restore does: its own
    // figures, counted, not those kept for the bank it replaced.
    store->closeDB();
    // QFile::rename() does not replace an existing file, so the old bank has to be removed first;
    // the store was closed before so that nothing holds it open.
    QVERIFY(QFile::remove(bank) && QFile::rename(backup, bank));
    lastWritten(bank, 600);
    restart();
    {
        HomePageWidget home(*TestStore::shared());
        // Neither the 3 kept for the replaced bank nor its earlier 2 may show: the label starts
        // empty and the count then gives 1.
        visit(home, 1, false);
        QCOMPARE(historyShown(home), 1);
    }

    // A new subject's bank in its place: nothing answered yet.
    store->closeDB();
    QVERIFY(SampleBank::installInto(m_folder->path()));
    lastWritten(bank, 300);
    restart();
    HomePageWidget home(*TestStore::shared());
    visit(home, 0, false);
    QCOMPARE(historyShown(home), 0);
}

// 数据还原 from the window: the home page in view shows the restored
// bank's figures when the dialog reports, not once another page is opened.
void TestHomePage::windowShowsTheRestoredFigures()
{
    openBank(QString());
    SqliteClass* store = TestStore::shared();
    // The window opens the bank itself in startUp(), so the one opened by openBank() is given up
    // first.
    store->closeDB();
    // Reports that no updater was started, so the window's start launches no other program.
    StartUpStep::setUpdaterLauncher([](const QString&, const QStringList&) { return false; });
    MainWidget window(*store);
    QCOMPARE(window.startUp(), 0);
    QVERIFY(window.isVisible());
    auto* home = window.findChild<HomePageWidget*>();
    QVERIFY(home);
    QLabel* figures = child<QLabel>(home, "label_text");
    QTRY_VERIFY(figures->text().contains(QStringLiteral("已做题数: 0\t")));
    const QString data = m_folder->filePath(QStringLiteral("data"));
    // Backed up with nothing answered, so a page that shows 0 again after the answer below can
    // only have read the restored bank.
    QVERIFY(BankBackup::backup(*store, data));
    answer(kFirstQuestion, QStringLiteral(" C"), QStringLiteral("3"), kNow);
    window.receiveButtonSlot(0);
    QTRY_VERIFY(figures->text().contains(QStringLiteral("已做题数: 1\t")));

    QString why;
    QVERIFY2(BankBackup::restore(*store, data, &why), qPrintable(why));
    // Called directly in place of the dialog's report. No page is opened in between, so the
    // refresh has to come from this call.
    window.receiveRestored();
    QTRY_VERIFY2(figures->text().contains(QStringLiteral("已做题数: 0\t")), qPrintable(figures->text()));
    StartUpStep::setUpdaterLauncher(StartUpStep::UpdaterLauncher());
}

void TestHomePage::damagedKeptFiguresReadAsNone_data()
{
    QTest::addColumn<QByteArray>("content");
    // Below the format line and the stamp come the numbers: 95 is the total, the fifth, 4, is the
    // viewed count, then the number of sections, 1, and three values for that section, among them
    // question 111002.
    QTest::newRow("sound") << QByteArray("kestrova-home-figures 2\nSTAMP\n95 3 2 1 4 1 111 111002 1773561600000\n");
    // Ends in the middle of the section's values, as after an interrupted write.
    QTest::newRow("torn") << QByteArray("kestrova-home-figures 2\nSTAMP\n95 3 2 1 4 1 111 111002");
    QTest::newRow("other format") << QByteArray("kestrova-home-figures 1\nSTAMP\n95 3 2 1 4\n");
    // Well formed throughout, but its stamp is not that of the bank at hand.
    QTest::newRow("other bank") << QByteArray("kestrova-home-figures 2\n1:2:3:4.5\n95 3 2 1 4 0\n");
    QTest::newRow("a figure missing") << QByteArray("kestrova-home-figures 2\nSTAMP\n95 3 2 1\n");
    // Announces two sections and carries one.
    QTest::newRow("a section short") << QByteArray("kestrova-home-figures 2\nSTAMP\n95 3 2 1 4 2 111 111002 0\n");
    QTest::newRow("negative") << QByteArray("kestrova-home-figures 2\nSTAMP\n95 -3 2 1 4 0\n");
    QTest::newRow("not a number") << QByteArray("kestrova-home-figures 2\nSTAMP\n95 3 x 1 4 0\n");
    QTest::newRow("empty") << QByteArray();
}

void TestHomePage::damagedKeptFiguresReadAsNone()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("MedicalDB.db"));
    QFile file(bank);
    // Four bytes are enough, as the cache goes by the file and not by a database inside it.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("bank") == 4);
    file.close();
    lastWritten(bank, 600);
    const HomeFiguresCache cache(bank);
    const QByteArray stamp = cache.stamp();
    QVERIFY(!stamp.isEmpty());
    QFile kept(cache.cacheFile());
    QVERIFY(kept.open(QIODevice::WriteOnly));
    // The rows cannot know the stamp, which depends on the file just made, so the placeholder is
    // filled in here; rows without it pass unchanged.
    kept.write(QByteArray(content).replace("STAMP", stamp));
    kept.close();

    BankSummary figures;
    const bool sound = QByteArray(QTest::currentDataTag()) == "sound";
    // Every row but "sound" has to be refused as a whole; a partly readable file gives no partial
    // result.
    QCOMPARE(cache.read(stamp, &figures), sound);
    if (sound) {
        QCOMPARE(figures.figures.total, 95);
        QCOMPARE(figures.figures.viewed, 4);
        QCOMPARE(figures.recent.size(), 1);
        QCOMPARE(figures.recent.first().queId, 111002);
        // What is written reads back the same.
        QVERIFY(cache.write(stamp, figures));
        BankSummary again;
        QVERIFY(cache.read(stamp, &again));
        QVERIFY(again == figures);
    }
    // A bank written moments ago has no identity to keep figures under.
    lastWritten(bank, 0);
    // With a fresh modification time the stamp is empty, and reading under an empty stamp fails
    // even though the kept file is still there.
    QVERIFY(cache.stamp().isEmpty());
    QVERIFY(!cache.read(cache.stamp(), &figures));
}

void TestHomePage::skinChangeReachesShownRowsAndBars()
{
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n"));
    answer(kFirstQuestion, QStringLiteral(" C"), QStringLiteral("3"), QDateTime(kToday, QTime(9, 0)));
    HomePageWidget home(*TestStore::shared());
    home.setSkinColor(QStringLiteral("80,153,2,255"));
    refresh(home);
    auto* row = qobject_cast<HomePageTableCell*>(child<QTableWidget>(&home, "tableWidget")->cellWidget(0, 0));
    QVERIFY(row);

    const QString pink = QStringLiteral("255,127,167,255");
    // No refresh follows, so the row and the bars already on the page have to take the colour
    // themselves.
    home.setSkinColor(pink);
    QVERIFY(child<QPushButton>(row, "pushButton_learn")->styleSheet().contains(pink));
    for (const char* bar : {"label_12", "label_13", "label_3"})
        QVERIFY2(child<QLabel>(&home, bar)->styleSheet().contains(pink), bar);
}

void TestHomePage::chosenExamDate_data()
{
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<bool>("stored");
    // The exam has to lie at least one day ahead: 0 and -1 are refused, 1 is the smallest value
    // stored.
    QTest::newRow("today is refused") << 0 << false;
    QTest::newRow("yesterday is refused") << -1 << false;
    QTest::newRow("tomorrow is stored") << 1 << true;
}

void TestHomePage::chosenExamDate()
{
    QFETCH(int, daysAhead);
    QFETCH(bool, stored);
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n"));
    HomePageWidget home(*TestStore::shared());
    home.setSkinColor(QStringLiteral("0,132,255,255"));
    QPushButton* button = child<QPushButton>(&home, "pushbutton_examtime");

    button->click();
    QVERIFY(home.examTimeDialog());
    QVERIFY(home.examTimeDialog()->isVisible());
    const QDate chosen = kToday.addDays(daysAhead);
    // Called in place of choosing a day in the dialog, so a day can be passed whether or not the
    // dialog would offer it.
    home.receiveDateTime(chosen);

    // A refused date leaves the table without a row, so nothing of it comes back at the next
    // start.
    QCOMPARE(examTimeStored(), stored ? chosen.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    QCOMPARE(button->text(), stored ? QStringLiteral("距离考试还有1天") : QStringLiteral("设置考试时间"));
    QCOMPARE(home.expiredMessage() != nullptr, !stored);
    if (!stored) {
        QVERIFY(home.expiredMessage()->isVisible());
        QCOMPARE(child<QLabel>(home.expiredMessage(), "label_message")->text(),
                 QStringLiteral("考试时间已过期,请重新设置."));
        // A second refusal replaces the box rather than stacking another.
        home.receiveDateTime(chosen);
        int shown = 0;
        // Only visible boxes count, as a replaced one may still exist while it waits for its
        // deletion.
        for (QWidget* widget : QApplication::topLevelWidgets())
            shown += qobject_cast<MyMessageBox*>(widget) && widget->isVisible() ? 1 : 0;
        QCOMPARE(shown, 1);
    }
}

void TestHomePage::storedExamDateCountsDown()
{
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n"));
    ConfigTableRow date;
    date.v1 = kToday.addDays(-3).toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(TestStore::shared()->InsertOrUpdateConfigTable(QStringLiteral("ExamTime"), date), 0);
    HomePageWidget home(*TestStore::shared());
    QPushButton* button = child<QPushButton>(&home, "pushbutton_examtime");
    // Building the page does not read the stored date; the button changes with the first refresh.
    QCOMPARE(button->text(), QStringLiteral("设置考试时间"));
    refresh(home);
    // A stored date that has passed is counted on below zero. The refusal of past days applies to
    // a newly chosen one only.
    QCOMPARE(button->text(), QStringLiteral("距离考试还有-3天"));
}

void TestHomePage::tutorialLinkDefaults_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("links");  // Hygienicqualification, Physicianqualification, Licensedpharmacist
    const QString site = QStringLiteral("http://site.example/");
    const QStringList defaults{"http://site.example/app", "http://site.example/chanpin", "http://site.example/gift.html"};
    QTest::newRow("maker's edition, nothing set") << site << "[Logo]\r\nType=0\r\n" << defaults;
    // The first link decides for all three: as it differs from the default, even the third one set
    // here is overwritten.
    QTest::newRow("first link changed: all three back")
        << site
        << "[Logo]\r\nType=2\r\n[ContactUs]\r\nHygienicqualification=http://other.example/\r\n"
           "Licensedpharmacist=http://mine.example/\r\n"
        << defaults;
    // With the first link at its default the others are taken as they are, so the missing third
    // stays empty and gets no default.
    QTest::newRow("first link at its default: others kept")
        << site
        << "[Logo]\r\nType=0\r\n[ContactUs]\r\nHygienicqualification=http://site.example/app\r\n"
           "Physicianqualification=http://mine.example/\r\n"
        << QStringList{"http://site.example/app", "http://mine.example/", ""};
    // With Type=1 the links are neither filled in nor replaced.
    QTest::newRow("partner edition untouched")
        << site << "[Logo]\r\nType=1\r\n[ContactUs]\r\nHygienicqualification=http://partner.example/\r\n"
        << QStringList{"http://partner.example/", "", ""};
    // An empty site address clears the links, the one already stored included.
    QTest::newRow("offline: no site, no links")
        << QString() << "[Logo]\r\nType=0\r\n[ContactUs]\r\nHygienicqualification=http://old.example/\r\n"
        << QStringList{"", "", ""};
}

void TestHomePage::tutorialLinkDefaults()
{
    QFETCH(QString, site);
    QFETCH(QString, settings);
    QFETCH(QStringList, links);
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n") + settings);
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/SiteUrl"), site));
    // Building the page applies the rule, so the site address and the settings have to be in place
    // before this line.
    HomePageWidget home(*TestStore::shared());
    QStringList found;
    for (const char* key : {"ContactUs/Hygienicqualification", "ContactUs/Physicianqualification",
                            "ContactUs/Licensedpharmacist"})
        found << ConfigFile::value(QLatin1String(key));
    QCOMPARE(found, links);
}

// Stands for the browser: records what the program asks it to open.
class BrowserRecorder : public QObject
{
    Q_OBJECT
public:
    BrowserRecorder()
    {
        // QDesktopServices calls the handler by its name, so openUrl has to stay a slot with this
        // spelling and a QUrl parameter.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    }
    ~BrowserRecorder() override
    {
        // The service keeps a plain pointer to this object, so the handlers have to be taken out
        // before it goes.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QStringList opened;

public slots:
    void openUrl(const QUrl& url) { opened.append(url.toString()); }
};

void TestHomePage::tutorialLinksOpenOrSayWhy_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("message");  // empty: opened
    QTest::newRow("site set") << "http://127.0.0.1:8765" << "" << "";
    QTest::newRow("no site address") << "" << "" << "未设置网站地址，无法打开此链接。";
    QTest::newRow("not a web address") << "" << "file:///etc/passwd"
                                       << "网址“file:///etc/passwd”无法打开：只能打开 http 或 https 网址。";
}

void TestHomePage::tutorialLinksOpenOrSayWhy()
{
    QFETCH(QString, site);
    QFETCH(QString, link);
    QFETCH(QString, message);
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n[Logo]\r\nType=0\r\n"));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/SiteUrl"), site));
    BrowserRecorder browser;
    HomePageWidget home(*TestStore::shared());
    // Set only after the page is built: with an empty site address the constructor clears the
    // links, and the link under test would be lost.
    if (!link.isEmpty())
        QVERIFY(ConfigFile::setValue(QStringLiteral("ContactUs/Physicianqualification"), link));
    child<QPushButton>(&home, "pushButton_2")->click();

    MyMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<MyMessageBox*>(widget); shown && shown->isVisible())
            box = shown;
    }
    if (message.isEmpty()) {
        QCOMPARE(browser.opened, QStringList{site + QStringLiteral("/chanpin")});
        QVERIFY(!box);
        return;
    }
    QVERIFY(browser.opened.isEmpty());
    QVERIFY(box);
    QCOMPARE(child<QLabel>(box, "label_message")->text(), message);
    // The box goes with its window once closed.
    QPointer<MyMessageBox> closed(box);
    box->close();
    // No event loop runs here, so a deletion asked for by close() has to be carried out by hand
    // before the pointer is examined.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!closed);
}

void TestHomePage::historyRowOpensItsSectionOnce()
{
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n"));
    answer(kFirstQuestion, QStringLiteral(" C"), QStringLiteral("3"), QDateTime(kToday, QTime(8, 0)));
    HomePageWidget home(*TestStore::shared());
    refresh(home);
    QStringList opened;
    // Records section id, mode and chapter as one text, so a single comparison covers what was
    // sent and how often.
    connect(&home, &HomePageWidget::sendSection, [&opened](SectionRow section, int mode, QString chapter) {
        opened << QStringLiteral("%1 %2 %3").arg(section.cateId).arg(mode).arg(chapter);
    });

    QTableWidget* table = child<QTableWidget>(&home, "tableWidget");
    child<QPushButton>(table->cellWidget(0, 0), "pushButton_learn")->click();
    QCOMPARE(opened, QStringList{QStringLiteral("111 2 第一章 细胞的基本功能")});
    // The row stays until the next refresh, but leads nowhere any more.
    QCOMPARE(table->rowCount(), 1);
    home.receiveTableCellData(0);
    // An index beyond the last row must be ignored just like a row that has already been used.
    home.receiveTableCellData(7);
    QCOMPARE(opened.size(), 1);
    // A refresh makes the row usable again, so the next call brings the count from 1 to 2.
    refresh(home);
    home.receiveTableCellData(0);
    QCOMPARE(opened.size(), 2);
}

void TestHomePage::cleanUpRule_data()
{
    QTest::addColumn<QString>("setting");     // Config.ini text of the [Remove] section
    QTest::addColumn<int>("cleanUpResult");
    QTest::addColumn<QString>("sabotage");    // statement that makes the status rebuild fail
    QTest::addColumn<bool>("cleanUpRuns");
    QTest::addColumn<QString>("statusAfter");  // of a question answered right but marked wrong
    QTest::addColumn<QString>("typeAfter");

    // Refuses any update of userStatus. The clean-up is replaced by a function in the test, so
    // each of the two parts can be made to fail on its own.
    const QString failingRebuild = QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE OF userStatus ON tQue BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QTest::newRow("after a subject change") << "[Remove]\r\nType=0\r\n" << 0 << QString() << true << "3" << "2";
    QTest::newRow("key missing") << QString() << 0 << QString() << true << "3" << "2";
    // With Type=1 the clean-up runs again along with the rebuild; only 2 skips both.
    QTest::newRow("only the clean-up done") << "[Remove]\r\nType=1\r\n" << 0 << QString() << true << "3" << "2";
    QTest::newRow("both done") << "[Remove]\r\nType=2\r\n" << 0 << QString() << false << "2" << "2";
    // A successful rebuild sets Type to 2 whatever the clean-up returned, so this start is not
    // repeated.
    QTest::newRow("clean-up fails") << "[Remove]\r\nType=0\r\n" << -1 << QString() << true << "3" << "2";
    // With the rebuild refused, the wrong mark 2 stays and Type records 1 for the clean-up alone;
    // if that fails as well, Type remains 0.
    QTest::newRow("rebuild fails") << "[Remove]\r\nType=0\r\n" << 0 << failingRebuild << true << "2" << "1";
    QTest::newRow("both fail") << "[Remove]\r\nType=0\r\n" << -1 << failingRebuild << true << "2" << "0";
}

void TestHomePage::cleanUpRule()
{
    QFETCH(QString, setting);
    QFETCH(int, cleanUpResult);
    QFETCH(QString, sabotage);
    QFETCH(bool, cleanUpRuns);
    QFETCH(QString, statusAfter);
    QFETCH(QString, typeAfter);
    openBank(setting);
    SqliteClass* store = TestStore::shared();
    // Creates the contradiction the rebuild has to settle: the answer C is right, the mark says
    // wrong. It must come before the trigger, which would refuse this update too.
    QCOMPARE(store->execSql(QStringLiteral("update tQue set userAnswer=' C', userStatus='2' where queId=%1")
                                .arg(kFirstQuestion)), 0);
    if (!sabotage.isEmpty())
        QCOMPARE(store->execSql(sabotage), 0);
    int runs = 0;
    // Stands in for the real clean-up and counts its calls; the result comes from the data row.
    ServiceDialogFactory::setBankCleanUp([&runs, cleanUpResult] {
        ++runs;
        return cleanUpResult;
    });

    // The constructor alone does the work; no initData() is needed.
    HomePageWidget home(*TestStore::shared());
    QCOMPARE(runs, cleanUpRuns ? 1 : 0);
    QCOMPARE(statusOf(kFirstQuestion), statusAfter);
    QCOMPARE(ConfigFile::value(QStringLiteral("Remove/Type"), QStringLiteral("0")), typeAfter);
}

void TestHomePage::cleanUpSteps_data()
{
    QTest::addColumn<QString>("sabotage");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("progress");
    QTest::addColumn<bool>("orphansLeft");
    // Such a trigger fires only when a DELETE meets a row. The orphans inserted in cleanUpSteps()
    // provide one in each of the three tables.
    const QString refuse = QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QTest::newRow("nothing fails") << QString() << 0 << 100 << false;
    // With the table renamed, the first step already fails, so the progress stays at 0.
    QTest::newRow("empty categories") << QStringLiteral("ALTER TABLE tCate RENAME TO tCateGone") << -1 << 0 << true;
    QTest::newRow("orphaned groups") << refuse.arg(QStringLiteral("tCateList")) << -1 << 25 << true;
    QTest::newRow("orphaned options") << refuse.arg(QStringLiteral("tQueOpt")) << -1 << 40 << true;
    QTest::newRow("orphaned questions") << refuse.arg(QStringLiteral("tQue")) << -1 << 70 << true;
}

void TestHomePage::cleanUpSteps()
{
    QFETCH(QString, sabotage);
    QFETCH(int, result);
    QFETCH(int, progress);
    QFETCH(bool, orphansLeft);
    openBank(QStringLiteral("[Remove]\r\nType=2\r\n"));
    SqliteClass* store = TestStore::shared();
    // A group whose category is gone, with its question and option.
    for (const char* sql : {"insert into tCateList (cateListId, cateId, queTypeId, ord) values (990001, 999999, 1, 1)",
                            "insert into tQue (queId, cateListId, queText, answer) values (990001001, 990001, 'x', 'A')",
                            "insert into tQueOpt (queId, optId, optName, optText) values (990001001, 9900010011, 'A', 'a')"})
        QCOMPARE(store->execSql(QLatin1String(sql)), 0);
    // Counted with the orphan included, so a complete run has to end with exactly one question
    // fewer.
    const int questions = rowCount(QStringLiteral("select count(*) from tQue"));
    if (!sabotage.isEmpty())
        QCOMPARE(store->execSql(sabotage), 0);

    RemoveExtraDataDialog dialog(*TestStore::shared());
    QCOMPARE(dialog.removeExtraData(), result);
    QCOMPARE(dialog.progress(), progress);
    // The work is done without the dialog ever being shown.
    QVERIFY(!dialog.isVisible());
    const bool orphanQuestion = rowCount(QStringLiteral("select count(*) from tQue where queId=990001001")) == 1;
    const bool orphanOption = rowCount(QStringLiteral("select count(*) from tQueOpt where queId=990001001")) == 1;
    // Options go before their questions: a failure in between leaves the
    // question without options, never options without a question.
    QCOMPARE(orphanQuestion, orphansLeft);
    // At progress 70 the options are already deleted and only the questions failed; at 0, 25 and
    // 40 the option is still there.
    QCOMPARE(orphanOption, orphansLeft && progress < 70);
    if (result == 0)
        QCOMPARE(rowCount(QStringLiteral("select count(*) from tQue")), questions - 1);
}

void TestHomePage::historyRowTextEndsWithinItsWidth_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short") << QStringLiteral("细胞膜的转运") << false;
    // The sentence has 25 characters; four times over that is 100, too long for the row at its
    // first width.
    QTest::newRow("long") << QStringLiteral("下列关于细胞膜物质转运功能的叙述，哪一项是正确的？").repeated(4) << true;
}

void TestHomePage::historyRowTextEndsWithinItsWidth()
{
    QFETCH(QString, question);
    QFETCH(bool, cut);
    // The CJK font the program shows these rows in, where one is installed.
    FontSetup::installSubstitutes();
    HomePageTableCell row;
    row.resize(676, 64);
    row.setAnswerHistory(0, QStringLiteral("第一章 细胞的基本功能"), QStringLiteral("第一节 细胞膜的物质转运功能"),
                         question, QDateTime(kToday, QTime(10, 0)));
    row.show();
    // The label's width is settled only once the row is laid out and shown; before that the text
    // could be cut to a different width.
    QVERIFY(QTest::qWaitForWindowExposed(&row));

    auto* label = child<QLabel>(&row, "label_text");
    const QString whole = QStringLiteral("第一章 细胞的基本功能 > 第一节 细胞膜的物质转运功能 > ") + question;
    const QString shown = label->text();
    // Measured in the label's own font against the space inside its margins, the area in which the
    // text is drawn.
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(shown) <= label->contentsRect().width());
    if (cut) {
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // The ellipsis is a single character. Without it the rest must be the beginning of the
        // whole text, so the cut is at the end and nowhere else.
        QVERIFY(whole.startsWith(shown.chopped(1)));
        QCOMPARE(label->toolTip(), whole);
    } else {
        QCOMPARE(shown, whole);
        // A tool tip appears only where text is missing, as it would otherwise repeat the label.
        QVERIFY(label->toolTip().isEmpty());
    }

    // Wider again: more of the text shows, still within the label.
    row.resize(1200, 64);
    // The longer text may come only after the resize has been processed, so this waits; a short
    // text is complete before and after.
    if (cut)
        QTRY_VERIFY(label->text().size() > shown.size());
    else
        QCOMPARE(label->text(), whole);
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width());
}

QTEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
