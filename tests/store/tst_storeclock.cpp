#include "LogFile.h"
#include "StoreClock.h"

#include <QTemporaryDir>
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
    void refusalReachesTheProgramsLog();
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

namespace {
// The program's log: warnings left out, as the program writes it.
const LogFile* g_log = nullptr;
void toLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_log->write(type, context, message);
}
}

void TstStoreClock::refusalReachesTheProgramsLog()
{
#ifndef KESTROVA_SHIFTABLE_CLOCK
    QSKIP("a Release build never reads it");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const LogFile log(dir.filePath(QStringLiteral("log.txt")), false, -1);
    g_log = &log;
    const QtMessageHandler previous = qInstallMessageHandler(toLog);
    qputenv("KESTROVA_DAYS_AHEAD", "abc");
    const int days = StoreClock::daysAhead();
    StoreClock::now();
    qInstallMessageHandler(previous);
    g_log = nullptr;
    QCOMPARE(days, 0);
    QFile written(dir.filePath(QStringLiteral("log.txt")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY2(text.contains("KESTROVA_DAYS_AHEAD refused"), text.constData());
    // Once per value, not at every reading of the clock.
    QCOMPARE(text.count("KESTROVA_DAYS_AHEAD refused"), 1);
}

QTEST_APPLESS_MAIN(TstStoreClock)
#include "tst_storeclock.moc"
