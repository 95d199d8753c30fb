// The recent-learning page's chart of the review schedule's next 30 days.
#include "ConfigFile.h"
#include "DueForecastChart.h"
#include "NewKnowWidget.h"
#include "ReviewBank.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QtTest>

#include <memory>

namespace {
// Thirty days from this date end on 28 January 2027, so labels and counts have to cross the end of
// a year.
const QDate kToday(2026, 12, 30);
}

// A test first sets m_folder and opens the bank in it, then calls openPage(); cleanup() takes this
// apart after every test function, including one that failed halfway.
class TstDueForecast : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void scaleMaximum_data();
    void scaleMaximum();
    void dayLabels();
    void curveTabShowsTheNextThirtyDays();
    void hiddenWhileReviewIsOff();

private:
    bool openPage();

    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<NewKnowWidget> m_page;
};

// The order matters: the page refers to the store, so it goes first, then the review book is
// released, the database closed and the folder that holds its file given up. The fixed clock is
// undone here so that it can't leak into the next test.
void TstDueForecast::cleanup()
{
    m_page.reset();
    // Carries out pending deleteLater() calls now, while the store is still open, instead of at
    // some later point in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestStore::shared()->reviewBook().release();
    TestStore::shared()->closeDB();
    StoreClock::useSystemClock();
    m_folder.reset();
}

bool TstDueForecast::openPage()
{
    m_page.reset(new NewKnowWidget(*TestStore::shared()));
    m_page->setSkinColor(QStringLiteral("80,153,2,255"));
    m_page->show();
    m_page->reloadQuestions();
    // Loading goes on after reloadQuestions() has returned. qWaitFor keeps the event loop running
    // meanwhile and returns false if the page is still loading when its time is up.
    return QTest::qWaitFor([this] { return !m_page->isLoading(); });
}

void TstDueForecast::scaleMaximum_data()
{
    QTest::addColumn<QVector<int>>("counts");
    QTest::addColumn<int>("maximum");
    // The expected maximum is a round number not below the largest count, and at least 5 even when
    // there is nothing to show.
    QTest::newRow("nothing") << QVector<int>{} << 5;
    QTest::newRow("zeros") << QVector<int>{0, 0} << 5;
    QTest::newRow("5") << QVector<int>{1, 5} << 5;
    QTest::newRow("6") << QVector<int>{6} << 10;
    QTest::newRow("11") << QVector<int>{11, 2} << 20;
    QTest::newRow("21") << QVector<int>{21} << 25;
    QTest::newRow("26") << QVector<int>{3, 26} << 50;
    QTest::newRow("120") << QVector<int>{120} << 200;
    QTest::newRow("250") << QVector<int>{250} << 250;
    // A count that is itself a round number keeps it; one more moves to the next: 10000 stays,
    // 10001 gives 20000.
    QTest::newRow("10000") << QVector<int>{10000} << 10000;
    QTest::newRow("10001") << QVector<int>{10001} << 20000;
}

void TstDueForecast::scaleMaximum()
{
    QFETCH(QVector<int>, counts);
    QFETCH(int, maximum);
    QCOMPARE(DueForecastChart::scaleMaximum(counts), maximum);
    QCOMPARE(maximum % 5, 0);
}

void TstDueForecast::dayLabels()
{
    QStringList labels;
    for (int i = 0; i < DueForecastChart::kDays; ++i)
        labels << DueForecastChart::dayLabel(kToday, i);
    // Only every fifth day has a label, at offsets 0, 5, 10, 15, 20 and 25; the others return an
    // empty string and are dropped before the comparison.
    labels.removeAll(QString());
    QCOMPARE(labels, QStringList({"12/30", "1/4", "1/9", "1/14", "1/19", "1/24"}));
    QVERIFY(DueForecastChart::dayLabel(QDate(), 0).isEmpty());
}

void TstDueForecast::curveTabShowsTheNextThirtyDays()
{
    m_folder.reset(new TempProgramFolder);
    QVERIFY(ReviewBank::open(m_folder->path()));
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    QVERIFY(schedule->enterWrong(1, kToday.addDays(-5)));   // overdue: counted today
    QVERIFY(schedule->addByHand(2, kToday));
    QVERIFY(schedule->enterWrong(3, kToday));                // tomorrow
    QVERIFY(schedule->addByHand(4, kToday.addDays(29)));     // the last day shown
    QVERIFY(schedule->addByHand(5, kToday.addDays(30)));     // beyond

    // Late in the evening: the day is still today.
    StoreClock::setFixedNow(QDateTime(kToday, QTime(23, 59, 59)));
    QVERIFY(openPage());
    DueForecastChart* chart = m_page->dueChart();
    // isHidden() looks at the chart's own flag, so it does not turn true merely because a parent
    // widget is out of sight.
    QVERIFY(!chart->isHidden());
    QCOMPARE(chart->firstDay(), kToday);
    QVector<int> expected(DueForecastChart::kDays, 0);
    // Questions 1 and 2 fall on index 0, question 3 on index 1 and question 4 on index 29.
    // Question 5 would be index 30, outside the range, so the title's total is 4.
    expected[0] = 2;
    expected[1] = 1;
    expected[29] = 1;
    QCOMPARE(chart->counts(), expected);
    QCOMPARE(chart->title(), QStringLiteral("未来30天复习到期题数:4"));

    // After midnight the next day's view.
    StoreClock::setFixedNow(QDateTime(kToday.addDays(1), QTime(0, 0)));
    m_page->reloadQuestions();
    QVERIFY(QTest::qWaitFor([this] { return !m_page->isLoading(); }));
    // The window now starts on 31 December: question 3 joins the two still waiting from before,
    // and question 5 moves to index 29. Question 4 is at index 28, which makes 5 in total.
    QCOMPARE(chart->counts().at(0), 3);
    QCOMPARE(chart->counts().at(29), 1);
    QCOMPARE(chart->title(), QStringLiteral("未来30天复习到期题数:5"));
}

void TstDueForecast::hiddenWhileReviewIsOff()
{
    m_folder.reset(new TempProgramFolder(TempProgramFolder::defaultConfig()
                                         + QStringLiteral("[Review]\r\nEnabled=0\r\n")));
    QVERIFY(ReviewBank::open(m_folder->path()));
    QVERIFY(openPage());
    QVERIFY(m_page->dueChart()->isHidden());
    ConfigFile::setValue(QStringLiteral("Review/Enabled"), QStringLiteral("1"));
    m_page->reloadQuestions();
    // There is no wait for the loading here, so the chart has to be shown again within
    // reloadQuestions() itself.
    QVERIFY(!m_page->dueChart()->isHidden());
}

QTEST_MAIN(TstDueForecast)
#include "tst_dueforecast.moc"
