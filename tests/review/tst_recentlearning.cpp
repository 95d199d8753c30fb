// Recent learning for a fixed "now" (Sunday 2024-03-10 15:00) under an
// English locale: which ranges and chart buckets an answer time falls in,
// and the page's table, counters and chart after loading.
#include "CurveBuckets.h"
#include "DrawCurveForm.h"
#include "MainQuestion.h"
#include "NewKnowWidget.h"
#include "ReviewBank.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// A Sunday, late enough in the day that the two answers placed on it (09:15 and 14:00) are already
// past. The range tests pass its date in; the page tests rely on StoreClock being fixed to it.
const QDateTime kNow(QDate(2024, 3, 10), QTime(15, 0));

// One group holding one question, with just its time and status set. In the expectations below
// status 3 counts as right, 2 as wrong and 1 in the total alone. The caller owns the group, which
// is why bucketCounts() ends with qDeleteAll.
MainQuestion* answered(const QDateTime& time, int status)
{
    auto* group = new MainQuestion;
    auto* question = new SubQuestion;
    question->userTime = time;
    question->userStatus = status;
    group->subQuestions << question;
    return group;
}

// Texts in the fixed order total, right, wrong, so a comparison also catches two swapped counters.
QStringList counters(QWidget& page)
{
    QStringList texts;
    for (const char* name : {"pushButton", "pushButton_2", "pushButton_3"})
        texts << page.findChild<QPushButton*>(QLatin1String(name))->text();
    return texts;
}

// Column 0 carries two leading spaces and the running number as well as the question text, so
// comparing these strings also checks the numbering.
QStringList rows(QWidget& page)
{
    auto* table = page.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, 0)->text();
    return texts;
}

// The fixture bank's answered questions placed around kNow; question 1
// gets an unreadable time.
QStringList aroundNow()
{
    // Seen from kNow, questions 5 and 4 are today's, 3 is 5 days back, 6 is 19 days back and 20
    // lies 22 days ahead. The row and counter figures in the page tests follow from these, so a
    // changed date means new figures there.
    return {
        QStringLiteral("update tQue set userTime = '2024-03-10 09:15:00:000' where queId = 5"),   // right
        QStringLiteral("update tQue set userTime = '2024-03-10 14:00:00:000' where queId = 4"),   // wrong
        QStringLiteral("update tQue set userTime = '2024-03-05 08:00:00:000' where queId = 3"),   // shown
        QStringLiteral("update tQue set userTime = '2024-02-20 08:00:00:000' where queId = 6"),   // wrong
        QStringLiteral("update tQue set userTime = '2024-04-01 12:00:00:000' where queId = 20"),  // right, later
        QStringLiteral("update tQue set userStatus = '3', userTime = 'gestern' where queId = 1"),
    };
}

} // namespace

class TstRecentLearning : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void answerTimesReadAsTheirFormat_data();
    void answerTimesReadAsTheirFormat();
    void rangesAndKeys_data();
    void rangesAndKeys();
    void bucketsOfEachRange();
    void bucketCounts();
    void pageEndsOnToday();
    void rangeButtonsShowTheirRange_data();
    void rangeButtonsShowTheirRange();
    void nothingAnsweredShowsZero();
    void reloadDuringLoadKeepsOneLoad();
    void todayListedBeforeTheRest();
    void recentFirstPartsMakeTheWholeList();

private:
    // Returns false when the bank cannot be opened or the load is still running when qWaitFor
    // gives up, so callers wrap it in QVERIFY.
    bool openPage(const QStringList& extra);

    // Declared ahead of the page so that default destruction, which runs in reverse, also drops
    // the page first.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<NewKnowWidget> m_page;
};

void TstRecentLearning::initTestCase()
{
    // The weekday labels are expected in Chinese under this locale too, so a name taken from the
    // default locale would fail the key and bucket tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    StoreClock::setFixedNow(kNow);
}

void TstRecentLearning::cleanupTestCase()
{
    StoreClock::useSystemClock();
}

void TstRecentLearning::cleanup()
{
    // The order matters. The page was built on the store, so it goes first; deletions it posted
    // with deleteLater() are then carried out while the database is still open; the database is
    // closed before the folder that holds it is given up.
    m_page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestStore::shared()->closeDB();
    m_folder.reset();
}

bool TstRecentLearning::openPage(const QStringList& extra)
{
    m_folder.reset(new TempProgramFolder);
    if (!ReviewBank::open(m_folder->path(), extra))
        return false;
    m_page.reset(new NewKnowWidget(*TestStore::shared()));
    // rangeButtonsShowTheirRange() looks for this very colour in the pressed button's style sheet.
    m_page->setSkinColor(QStringLiteral("80,153,2,255"));
    m_page->show();
    m_page->reloadQuestions();
    // Loading goes on after reloadQuestions() returns and needs the event loop, which qWaitFor
    // keeps running until isLoading() turns false or its time is up.
    return QTest::qWaitFor([this] { return !m_page->isLoading(); });
}

void TstRecentLearning::rangesAndKeys_data()
{
    QTest::addColumn<QDateTime>("time");
    // Both lists are indexed by range number: the first key is the hour that range 0 groups by,
    // the last the month of range 3.
    QTest::addColumn<QList<bool>>("inRanges");   // today, week, month, all
    QTest::addColumn<QStringList>("keys");       // hour, weekday, day, month

    const QList<bool> all{false, false, false, true};
    QTest::newRow("today 09:15") << QDateTime(QDate(2024, 3, 10), QTime(9, 15)) << QList<bool>{true, true, true, true}
                                 << QStringList{"09", "周日", "10", "03"};
    // The week reaches back 7 dates inclusive: 3 March (10 - 7) is in, even though it is the same
    // weekday as now, and 2 March is out.
    QTest::newRow("7 days ago") << QDateTime(QDate(2024, 3, 3), QTime(23, 59)) << QList<bool>{false, true, true, true}
                                << QStringList{"23", "周日", "03", "03"};
    QTest::newRow("8 days ago") << QDateTime(QDate(2024, 3, 2), QTime(0, 0)) << QList<bool>{false, false, true, true}
                                << QStringList{"00", "周六", "02", "03"};
    // 2024 is a leap year, so 10 March less 10 days is 29 February and less 30 days is 9 February,
    // the earliest date the month range takes in.
    QTest::newRow("30 days ago") << QDateTime(QDate(2024, 2, 9), QTime(8, 0)) << QList<bool>{false, false, true, true}
                                 << QStringList{"08", "周五", "09", "02"};
    QTest::newRow("31 days ago") << QDateTime(QDate(2024, 2, 8), QTime(8, 0)) << all
                                 << QStringList{"08", "周四", "08", "02"};
    // A date after now is not today's but stays in the week and the month: those ranges have a
    // lower limit and are open towards the future.
    QTest::newRow("tomorrow") << QDateTime(QDate(2024, 3, 11), QTime(8, 0)) << QList<bool>{false, true, true, true}
                              << QStringList{"08", "周一", "11", "03"};
    // An invalid time belongs to the range of all alone and has an empty key, so it lands in no
    // bucket. That is how the page can list 8 questions and count 7.
    QTest::newRow("unreadable") << StoreClock::parseAnswerTime(QStringLiteral("gestern")) << all
                                << QStringList{"", "", "", ""};
}

// Stored times are read by position for speed; every text must read as the
// two stored formats read it.
void TstRecentLearning::answerTimesReadAsTheirFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("milliseconds") << QStringLiteral("2024-03-09 08:07:06:005");
    QTest::newRow("seconds") << QStringLiteral("2024-03-09 23:59:59");
    QTest::newRow("leap day") << QStringLiteral("2024-02-29 00:00:00:000");
    // Digits in the right places are not enough: the date has to exist, and 2023 has no 29
    // February.
    QTest::newRow("no such day") << QStringLiteral("2023-02-29 10:00:00:000");
    QTest::newRow("month 13") << QStringLiteral("2024-13-01 10:00:00");
    QTest::newRow("hour 24") << QStringLiteral("2024-03-09 24:00:00:000");
    QTest::newRow("slashes") << QStringLiteral("2024/03/09 08:07:06:005");
    QTest::newRow("dot before ms") << QStringLiteral("2024-03-09 08:07:06.005");
    QTest::newRow("letter") << QStringLiteral("2024-03-0x 08:07:06");
    // A Unicode digit outside 0 to 9, which QChar::isDigit() accepts, so reading by position has
    // to agree with Qt's parser on it.
    QTest::newRow("full-width digit") << QStringLiteral("2024-03-0\uFF19 08:07:06");
    // toInt() reads +024 as 24, so a year cut out by position and simply converted would come out
    // as a number.
    QTest::newRow("sign") << QStringLiteral("+024-03-09 08:07:06");
    QTest::newRow("short ms") << QStringLiteral("2024-03-09 08:07:06:5");
    QTest::newRow("trailing space") << QStringLiteral("2024-03-09 08:07:06 ");
}

void TstRecentLearning::answerTimesReadAsTheirFormat()
{
    QFETCH(QString, text);
    // Qt's own parsing sets the expectation, which is why the rows name no result. The format with
    // milliseconds is tried first, the one with seconds when that fails; for a text neither reads,
    // parseAnswerTime() must return an invalid time as well.
    QDateTime expected = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
    if (!expected.isValid())
        expected = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QDateTime read = StoreClock::parseAnswerTime(text);
    QCOMPARE(read.isValid(), expected.isValid());
    QCOMPARE(read, expected);
}

void TstRecentLearning::rangesAndKeys()
{
    QFETCH(QDateTime, time);
    QFETCH(QList<bool>, inRanges);
    QFETCH(QStringList, keys);
    for (int range = 0; range < 4; ++range) {
        QCOMPARE(CurveBuckets::inRange(range, time, kNow.date()), inRanges.at(range));
        // A key is given even for a time outside the range: 2 March has the hour key 00 although
        // it is not today. Filtering by range is a separate step.
        QCOMPARE(CurveBuckets::keyOf(range, time), keys.at(range));
    }
}

void TstRecentLearning::bucketsOfEachRange()
{
    // The real buckets plus one labelled "-" at each end: 24 hours, 7 weekdays, 31 days and 12
    // months give 26, 9, 33 and 14. So hour h sits at index h + 1, while day and month numbers are
    // their own index.
    const QList<int> slotCounts{26, 9, 33, 14};
    const QList<int> maxima{100, 500, 2000, 8000};
    for (int range = 0; range < 4; ++range) {
        const QList<CurveBucket> buckets = CurveBuckets::emptyBuckets(range);
        QCOMPARE(buckets.size(), slotCounts.at(range));
        QCOMPARE(CurveBuckets::slotCount(range), slotCounts.at(range));
        QCOMPARE(CurveBuckets::scaleMaximum(range), maxima.at(range));
        QCOMPARE(buckets.first().label, QStringLiteral("-"));
        QCOMPARE(buckets.last().label, QStringLiteral("-"));
    }
    // QDate::dayOfWeek() counts from Monday as 1, but here Sunday comes first at index 1 and
    // Saturday last at index 7.
    QCOMPARE(CurveBuckets::emptyBuckets(1).at(1).label, QStringLiteral("周日"));
    QCOMPARE(CurveBuckets::emptyBuckets(1).at(7).label, QStringLiteral("周六"));
    QCOMPARE(CurveBuckets::emptyBuckets(0).at(1).label, QStringLiteral("00"));
    QCOMPARE(CurveBuckets::emptyBuckets(2).at(31).label, QStringLiteral("31"));
    // 7 and -1 are no ranges: there are no buckets or slots to draw, yet the scale still falls
    // back to 200 instead of 0.
    QVERIFY(CurveBuckets::emptyBuckets(7).isEmpty());
    QCOMPARE(CurveBuckets::slotCount(7), 0);
    QCOMPARE(CurveBuckets::scaleMaximum(-1), 200);
}

void TstRecentLearning::bucketCounts()
{
    QList<MainQuestion*> groups{
        answered(QDateTime(QDate(2024, 3, 10), QTime(9, 15)), 3),
        answered(QDateTime(QDate(2024, 3, 10), QTime(9, 40)), 2),
        answered(QDateTime(QDate(2024, 3, 10), QTime(9, 50)), 1),   // shown: total only
        answered(QDateTime(QDate(2024, 2, 9), QTime(9, 0)), 3),     // same day of month, a month apart
        answered(QDateTime(QDate(2023, 3, 9), QTime(9, 0)), 2),     // same month, a year apart
        answered(StoreClock::parseAnswerTime(QStringLiteral("gestern")), 3),
    };
    const QList<CurveBucket> today = CurveBuckets::fill(0, groups);
    QCOMPARE(today.at(10).label, QStringLiteral("09"));
    // Six groups less the unreadable one. fill() goes by the key and not by the range, so the
    // answers of 9 February and of 2023 count under hour 09 too; the page has to filter by range
    // before it fills the chart. Right are 09:15 and 9 February, wrong are 09:40 and 2023.
    QCOMPARE(today.at(10).total, 6 - 1);
    QCOMPARE(today.at(10).right, 2);
    QCOMPARE(today.at(10).wrong, 2);
    QCOMPARE(CurveBuckets::totals(today), QStringLiteral("5,2,2"));

    const QList<CurveBucket> month = CurveBuckets::fill(2, groups);
    QCOMPARE(month.at(9).label, QStringLiteral("09"));
    // Day 9 collects 2024-02-09 and 2023-03-09, day 10 the three answers of kNow's date.
    QCOMPARE(month.at(9).total, 2);
    QCOMPARE(month.at(10).total, 3);

    const QList<CurveBucket> all = CurveBuckets::fill(3, groups);
    // March holds the three of 2024 and the one of 2023, February the remaining one.
    QCOMPARE(all.at(3).total, 4);
    QCOMPARE(all.at(2).total, 1);
    QCOMPARE(CurveBuckets::totals(all), QStringLiteral("5,2,2"));

    // A bucket above the scale still counts in full.
    DrawCurveForm chart;
    QList<MainQuestion*> many;
    for (int i = 0; i < 150; ++i)
        many << answered(QDateTime(QDate(2024, 3, 10), QTime(8, 0)), 3);
    // The returned text is total, right, wrong. The 150 exceed the maximum of 100 that range 0
    // has.
    QCOMPARE(chart.setData(0, many), QStringLiteral("150,150,0"));
    QCOMPARE(chart.buckets().size(), 26);
    chart.resize(618, 236);
    // grab() renders the widget without showing it, so the paint code runs with the overfull
    // bucket.
    chart.grab();   // paints without trouble
    qDeleteAll(many);
    qDeleteAll(groups);
}

void TstRecentLearning::pageEndsOnToday()
{
    QVERIFY(openPage(aroundNow()));
    // The 8 are all answered questions of the bank; a range narrows the table, not what has been
    // loaded.
    QCOMPARE(m_page->allQuestions().size(), 8);
    QCOMPARE(m_page->shownRange(), 0);
    // Oldest first: 09:15 is question 5, 14:00 is question 4.
    QCOMPARE(rows(*m_page), (QStringList{"  [1]高血压的诊断标准", "  [2]高血压危象的处理"}));
    QCOMPARE(counters(*m_page), (QStringList{"已做总题数:2", "正确题数:1", "错误题数:1"}));
    auto* view = m_page->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cell"));
    // With rows to show, the page opens the first one by itself, without a click.
    QVERIFY(!view->isHidden());
    QVERIFY(view->currentCell());
    QCOMPARE(m_page->findChild<QTableWidget*>(QStringLiteral("tableWidget"))->currentRow(), 0);
    auto* chart = m_page->findChild<DrawCurveForm*>(QStringLiteral("widget_2"));
    QCOMPARE(chart->buckets().at(10).total, 1);   // "09"
    QCOMPARE(chart->buckets().at(15).total, 1);   // "14"
}

void TstRecentLearning::rangeButtonsShowTheirRange_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QStringList>("counts");
    // Week: 3 (shown), 5, 4 and the later answer 20.
    QTest::newRow("week") << "pushButton_week" << 1 << 4
                          << QStringList{"已做总题数:4", "正确题数:2", "错误题数:1"};
    // The wrong answer of question 6, 19 days back, joins the four of the week.
    QTest::newRow("month") << "pushButton_month" << 2 << 5
                           << QStringList{"已做总题数:5", "正确题数:2", "错误题数:2"};
    // All lists the unreadable time too, which no bucket counts.
    QTest::newRow("all") << "pushButton_all" << 3 << 8
                         << QStringList{"已做总题数:7", "正确题数:3", "错误题数:3"};
    // The page already ends on today, so this presses the button of the range on show.
    QTest::newRow("today") << "pushButton_day" << 0 << 2
                           << QStringList{"已做总题数:2", "正确题数:1", "错误题数:1"};
}

void TstRecentLearning::rangeButtonsShowTheirRange()
{
    QFETCH(QString, button);
    QFETCH(int, range);
    QFETCH(int, rowCount);
    QFETCH(QStringList, counts);
    QVERIFY(openPage(aroundNow()));
    auto* pressed = m_page->findChild<QPushButton*>(button);
    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(m_page->shownRange(), range);
    QCOMPARE(rows(*m_page).size(), rowCount);
    QCOMPARE(counters(*m_page), counts);
    // Today has two rows, so the default value lets it pass; in the other ranges the third row
    // must be numbered 3.
    QVERIFY(rows(*m_page).value(2, QStringLiteral("  [3]")).startsWith(QStringLiteral("  [3]")));
    QVERIFY(pressed->styleSheet().contains(QStringLiteral("color:rgb(255,255,255);background-color: rgba(80,153,2,255);}")));
}

void TstRecentLearning::nothingAnsweredShowsZero()
{
    QVERIFY(openPage(aroundNow()));
    // Leaves today first, so that shownRange() being 0 below proves the reload set it back.
    QTest::mouseClick(m_page->findChild<QPushButton*>(QStringLiteral("pushButton_all")), Qt::LeftButton);
    // Status 0 is unanswered, so the next load finds no question. execSql() returns 0 on success.
    QVERIFY(TestStore::shared()->execSql(QStringLiteral("update tQue set userStatus = '0'")) == 0);

    // Switching away and back: no figures of the earlier load remain.
    m_page->clearQuestions();
    m_page->reloadQuestions();
    QVERIFY(QTest::qWaitFor([this] { return !m_page->isLoading(); }));
    QVERIFY(m_page->allQuestions().isEmpty());
    QCOMPARE(m_page->shownRange(), 0);
    QCOMPARE(rows(*m_page), QStringList());
    QCOMPARE(counters(*m_page), (QStringList{"已做总题数:0", "正确题数:0", "错误题数:0"}));
    auto* chart = m_page->findChild<DrawCurveForm*>(QStringLiteral("widget_2"));
    QCOMPARE(chart->buckets().size(), 26);
    QCOMPARE(CurveBuckets::totals(chart->buckets()), QStringLiteral("0,0,0"));
    QVERIFY(m_page->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cell"))->isHidden());

    // Choosing a range with nothing loaded has to leave zeros as well.
    QTest::mouseClick(m_page->findChild<QPushButton*>(QStringLiteral("pushButton_month")), Qt::LeftButton);
    QCOMPARE(counters(*m_page), (QStringList{"已做总题数:0", "正确题数:0", "错误题数:0"}));
}

void TstRecentLearning::reloadDuringLoadKeepsOneLoad()
{
    QVERIFY(openPage({ReviewBank::manyAnswered(600, QStringLiteral("2024-03-10 10:00:00:000"))}));
    // aroundNow() is left out, so the 600 are all of today's rows; the fixture's own answered
    // questions are covered by this count.
    const int expected = ReviewBank::count(QStringLiteral("select count(*) from tQue where userStatus != '0' and IsDel != '1'"));
    QCOMPARE(m_page->allQuestions().size(), expected);

    m_page->reloadQuestions();
    // Ends as soon as a first question has come in, so the next reload can meet a running load. If
    // the earlier load went on delivering, its questions would come on top and the sizes below
    // would be exceeded.
    QVERIFY(QTest::qWaitFor([this] { return !m_page->allQuestions().isEmpty(); }));
    m_page->reloadQuestions();
    QVERIFY(QTest::qWaitFor([this] { return !m_page->isLoading(); }));
    QCOMPARE(m_page->allQuestions().size(), expected);
    QCOMPARE(rows(*m_page).size(), 600);
    QCOMPARE(counters(*m_page).first(), QStringLiteral("已做总题数:600"));
}

// Today's rows reach the table while the earlier ones are still coming; the
// whole list stays in the order of the answers.
void TstRecentLearning::todayListedBeforeTheRest()
{
    QVERIFY(openPage(aroundNow()));
    auto* table = m_page->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    bool loadingAtFirstRow = false;
    int readAtFirstRow = -1;
    const QMetaObject::Connection watch =
        connect(table->model(), &QAbstractItemModel::rowsInserted, this, [&] {
            // Later insertions are ignored: -1 means no row has been seen yet, and the state at
            // the first one is what counts.
            if (readAtFirstRow >= 0)
                return;
            loadingAtFirstRow = m_page->isLoading();
            readAtFirstRow = m_page->allQuestions().size();
        });
    m_page->reloadQuestions();
    QVERIFY(QTest::qWaitFor([this] { return !m_page->isLoading(); }));
    disconnect(watch);
    QVERIFY(loadingAtFirstRow);
    // At least one question was read, but not all 8, when the first row appeared.
    QVERIFY2(readAtFirstRow >= 1 && readAtFirstRow < 8, qPrintable(QString::number(readAtFirstRow)));
    QCOMPARE(rows(*m_page), (QStringList{"  [1]高血压的诊断标准", "  [2]高血压危象的处理"}));
    QCOMPARE(counters(*m_page), (QStringList{"已做总题数:2", "正确题数:1", "错误题数:1"}));

    QList<int> ids;
    for (const MainQuestion* group : m_page->allQuestions())
        ids << group->subQuestions.first()->queId;
    // The unreadable time sorts after every date, the later answer after today's.
    QCOMPARE(ids.mid(ids.size() - 4), (QList<int>{5, 4, 20, 1}));
    // 20 February comes before 5 March. The two oldest of the 8 are left unchecked.
    QCOMPARE(ids.mid(ids.size() - 6, 2), (QList<int>{6, 3}));
}

// The two parts the page reads hold the rows of the whole list once each:
// the earlier part followed by the recent one is the whole list in order.
void TstRecentLearning::recentFirstPartsMakeTheWholeList()
{
    m_folder.reset(new TempProgramFolder);
    QStringList extra = aroundNow();
    // Null sorts ahead of every date, and in SQL a comparison with null is neither true nor false,
    // so a plain split by date would drop this row from both parts.
    extra << QStringLiteral("update tQue set userTime = null where queId = 6");
    QVERIFY(ReviewBank::open(m_folder->path(), extra));
    SqliteClass* store = TestStore::shared();
    QList<QPair<int, int>> read;
    // The receiver owns each group, so the id is taken before the delete. The same lambda serves
    // both selects, which is why the list is emptied in between.
    const QMetaObject::Connection collect =
        connect(store, &SqliteClass::sendNewKnowQuestion, this, [&read](int index, MainQuestion* group) {
            read << qMakePair(index, group->subQuestions.first()->queId);
            delete group;
        });
    QCOMPARE(store->selectNewKnowQuestions(), 0);
    QList<int> whole;
    for (const auto& row : qAsConst(read))
        whole << row.second;
    read.clear();
    QCOMPARE(store->selectNewKnowQuestionsRecentFirst(kNow.date()), 0);
    disconnect(collect);

    // The index starts again at 0 with the second part. The search begins at 1 because the very
    // first row has index 0 itself; if no second 0 turns up, the earlier part stays empty and the
    // comparisons fail.
    int second = 1;
    while (second < read.size() && read.at(second).first != 0)
        ++second;
    QList<int> recent, earlier;
    for (int i = 0; i < read.size(); ++i)
        (i < second ? recent : earlier) << read.at(i).second;
    // The recent part runs from today on without an upper limit, so the later answer and the
    // unreadable time, which sorts after the dates, belong to it.
    QCOMPARE(recent, (QList<int>{5, 4, 20, 1}));
    QCOMPARE(earlier + recent, whole);
    QCOMPARE(earlier.first(), 6);   // no time at all
}

QTEST_MAIN(TstRecentLearning)
#include "tst_recentlearning.moc"
