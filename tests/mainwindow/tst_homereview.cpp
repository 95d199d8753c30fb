/*
 * Runs the home page's review line against a real copy of the sample bank, with the store clock
 * pinned so that due dates do not depend on the day of the run. A test opens a bank with openBank,
 * records answers at a chosen time, sets the clock to the moment of interest, and only then reads
 * the count, label and button. The store, its clock and the default locale are shared by the whole
 * process, so cleanup puts them back after each test.
 */
#include "ConfigFile.h"
#include "HomePageWidget.h"
#include "HomeReviewLine.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SampleBank.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Wrong answers for this date are recorded on March 14 at 9:00, which makes them due on the 15th.
const QDate kDueDay(2026, 3, 15);
// Questions of the sample bank's first section.
const QList<int> kQuestions{111001, 111002, 111003};

// Finds a descendant by object name and type. The result is null when nothing matches, and callers
// use it unchecked, so the names must agree with the form.
template <class T>
T* child(QWidget* widget, const char* name)
{
    return widget->findChild<T*>(QLatin1String(name));
}

// Answered wrong the day before `due`: due on `due`.
void wrongBefore(int queId, const QDate& due)
{
    // The clock stays on this earlier moment, so a caller has to set it again before it reads a
    // count.
    StoreClock::setFixedNow(QDateTime(due.addDays(-1), QTime(9, 0)));
    QVERIFY(TestStore::shared()->reviewBook().noteAnswer(queId, false));
}

} // namespace

class TstHomeReview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void countAtAFixedClock_data();
    void countAtAFixedClock();
    void hiddenWhileReviewIsOff();
    void pageGoesWhileTheScheduleOpens();
    void readAgainWhenTheHomePageIsShown();

private:
    void openBank(const QString& settings = QString());
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TstHomeReview::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

// QtTest calls this after every test and data row, failed ones included. The review book and the
// bank are let go before the folder that holds their files is removed.
void TstHomeReview::cleanup()
{
    TestStore::shared()->reviewBook().release();
    TestStore::shared()->closeDB();
    StoreClock::useSystemClock();
    QLocale::setDefault(QLocale::system());
    m_folder.reset();
}

// The extra settings are appended as INI text after the [Remove] section, so a caller passes whole
// sections, each with its own header and line ends.
void TstHomeReview::openBank(const QString& settings)
{
    // The old folder must be gone before the next is built; reset(new ...) alone would build the
    // new one first.
    m_folder.reset();
    m_folder.reset(new TempProgramFolder(TempProgramFolder::defaultConfig()
                                         + QStringLiteral("[Remove]\r\nType=2\r\n") + settings));
    QVERIFY(SampleBank::installInto(m_folder->path()));
    QCOMPARE(TestStore::shared()->openDB(m_folder->filePath(QStringLiteral("data")),
                                                ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
}

void TstHomeReview::countAtAFixedClock_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("count");

    const QString none;
    // These two rows fix the boundary: at 23:59:59 nothing is due, one second later all three are.
    // The answers were given at 9:00, so a question falls due with the date, not 24 hours after
    // its answer.
    QTest::newRow("the evening before") << QDateTime(kDueDay.addDays(-1), QTime(23, 59, 59)) << none << false << 0;
    QTest::newRow("at midnight") << QDateTime(kDueDay, QTime(0, 0)) << none << false << 3;
    QTest::newRow("at midnight, English locale") << QDateTime(kDueDay, QTime(0, 0)) << none << true << 3;
    QTest::newRow("days later") << QDateTime(kDueDay.addDays(9), QTime(12, 0)) << none << false << 3;
    // Three questions are due here, but the limit of 2 caps the number shown.
    QTest::newRow("held at the daily limit")
        << QDateTime(kDueDay, QTime(8, 0)) << QStringLiteral("[Review]\r\nDailyLimit=2\r\n") << false << 2;
}

void TstHomeReview::countAtAFixedClock()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, settings);
    QFETCH(bool, english);
    QFETCH(int, count);
    openBank(settings);
    if (english)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (int id : kQuestions)
        wrongBefore(id, kDueDay);

    // Has to follow the loop, which left the clock at 9:00 on the day before.
    StoreClock::setFixedNow(now);
    HomeReviewLine line(TestStore::shared()->reviewBook());
    line.refresh();
    QVERIFY(!line.isHidden());
    QCOMPARE(line.count(), count);
    QCOMPARE(child<QLabel>(&line, "label_review")->text(), QStringLiteral("今日复习 %1 题").arg(count));
    // Nothing to open while nothing is due.
    QCOMPARE(child<QPushButton>(&line, "pushButton_review")->isEnabled(), count > 0);
}

void TstHomeReview::hiddenWhileReviewIsOff()
{
    openBank(QStringLiteral("[Review]\r\nEnabled=0\r\n"));
    HomePageWidget home(*TestStore::shared());
    home.initData();
    QVERIFY(home.reviewLine()->isHidden());
    // -1 means there is no count at all, as opposed to 0 for a schedule that is on with nothing
    // due.
    QCOMPARE(home.reviewLine()->count(), -1);
    // Nothing was written beside the bank either.
    QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("data/MedicalDB.review.db"))));

    // Turned on again, the next visit shows it: the first reading opens the
    // schedule on a worker, and the line follows when it is open.
    ConfigFile::setValue(QStringLiteral("Review/Enabled"), QStringLiteral("1"));
    home.initData();
    QTRY_VERIFY(!home.reviewLine()->isHidden());
    QCOMPARE(home.reviewLine()->count(), 0);
}

void TstHomeReview::pageGoesWhileTheScheduleOpens()
{
    openBank();
    // Makes the book need opening again, so that initData below has to start it.
    TestStore::shared()->reviewBook().release();
    {
        HomePageWidget home(*TestStore::shared());
        home.initData();
        QVERIFY(home.reviewLine()->isHidden());
    }
    // The late answer of the opening finds no line and changes nothing.
    QCoreApplication::processEvents();
    // The opening belongs to the book and not to the page, so it counts as done although the page
    // is destroyed.
    QVERIFY(!TestStore::shared()->reviewBook().needsOpening());
}

void TstHomeReview::readAgainWhenTheHomePageIsShown()
{
    openBank();
    wrongBefore(kQuestions.at(0), kDueDay);
    StoreClock::setFixedNow(QDateTime(kDueDay, QTime(10, 0)));
    HomePageWidget home(*TestStore::shared());
    home.initData();
    QCOMPARE(home.reviewLine()->count(), 1);

    // Answers elsewhere, then the page is shown again.
    wrongBefore(kQuestions.at(1), kDueDay);
    // wrongBefore moved the clock back a day; without this the second reading would be taken on
    // the 14th.
    StoreClock::setFixedNow(QDateTime(kDueDay, QTime(10, 5)));
    home.initData();
    QCOMPARE(home.reviewLine()->count(), 2);
    // A right answer takes the first question off today's list, so the count drops from 2 to 1.
    QVERIFY(TestStore::shared()->reviewBook().noteAnswer(kQuestions.at(0), true));
    home.initData();
    QCOMPARE(home.reviewLine()->count(), 1);
    QCOMPARE(child<QLabel>(&home, "label_review")->text(), QStringLiteral("今日复习 1 题"));

    QSignalSpy start(&home, &HomePageWidget::sendStartReview);
    QTest::mouseClick(child<QPushButton>(&home, "pushButton_review"), Qt::LeftButton);
    QCOMPARE(start.count(), 1);
}

QTEST_MAIN(TstHomeReview)
#include "tst_homereview.moc"
