#include "StoreClock.h"

#include <QtTest>

// KESTROVA_DAYS_AHEAD moves the store's clock on by whole days in builds
// other than Release, so that tomorrow's review can be tried by hand.
class TstStoreClock : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void daysAhead_data();
    void daysAhead();
    void fixedTimeStillWins();
};

void TstStoreClock::cleanup()
{
    qunsetenv("KESTROVA_DAYS_AHEAD");
    StoreClock::useSystemClock();
}

void TstStoreClock::daysAhead_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("days");
    QTest::newRow("unset") << QByteArray() << 0;
    QTest::newRow("one") << QByteArray("1") << 1;
    QTest::newRow("ten years") << QByteArray("3650") << 3650;
    // Refused, not clamped: the stamped answers are synchronised.
    QTest::newRow("back a week") << QByteArray("-7") << 0;
    QTest::newRow("far back") << QByteArray("-99999") << 0;
    QTest::newRow("past ten years") << QByteArray("3651") << 0;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << 0;
    QTest::newRow("sign") << QByteArray("+3") << 0;
    QTest::newRow("blanks") << QByteArray(" 3") << 0;
    QTest::newRow("not a number") << QByteArray("tomorrow") << 0;
}

void TstStoreClock::daysAhead()
{
    QFETCH(QByteArray, value);
    QFETCH(int, days);
    if (!value.isNull())
        qputenv("KESTROVA_DAYS_AHEAD", value);
#ifndef KESTROVA_SHIFTABLE_CLOCK
    days = 0;   // a Release build never reads it
#endif
    QCOMPARE(StoreClock::daysAhead(), days);
    const QDateTime expected = QDateTime::currentDateTime().addDays(days);
    QVERIFY(qAbs(StoreClock::now().secsTo(expected)) < 60);
}

void TstStoreClock::fixedTimeStillWins()
{
    qputenv("KESTROVA_DAYS_AHEAD", "3");
    const QDateTime fixed(QDate(2026, 3, 15), QTime(23, 59, 59));
    StoreClock::setFixedNow(fixed);
    QCOMPARE(StoreClock::now(), fixed);
}

QTEST_APPLESS_MAIN(TstStoreClock)
#include "tst_storeclock.moc"
