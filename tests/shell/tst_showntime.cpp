/*
 * Checks that ShownTime writes dates and clock times in one fixed Chinese form, whatever the
 * default locale is, and turns invalid values into empty text.
 */
#include <QtTest>

#include "ShownTime.h"

class TestShownTime : public QObject
{
    Q_OBJECT

private slots:
    void dateTime_data();
    void dateTime();
    void date();
};

void TestShownTime::dateTime_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");
    // Month and day stay unpadded while the clock is padded to two digits, as in 1月4日 and
    // 09:05:07.
    QTest::newRow("one-digit month and day, leading zeros in the clock")
        << QDateTime(QDate(2026, 1, 4), QTime(9, 5, 7)) << QStringLiteral("2026年1月4日 09:05:07");
    QTest::newRow("two-digit month and day, afternoon on a 24-hour clock")
        << QDateTime(QDate(2026, 12, 14), QTime(21, 57, 17)) << QStringLiteral("2026年12月14日 21:57:17");
    QTest::newRow("midnight") << QDateTime(QDate(2027, 2, 28), QTime(0, 0)) << QStringLiteral("2027年2月28日 00:00:00");
    QTest::newRow("invalid") << QDateTime() << QString();
}

void TestShownTime::dateTime()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, text);
    // Whatever language the system speaks.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString shown = ShownTime::dateTime(time);
    // Put back before the comparison: QCOMPARE returns from the function on a mismatch and would
    // leave the English default to the tests that follow.
    QLocale::setDefault(before);
    QCOMPARE(shown, text);
}

void TestShownTime::date()
{
    QCOMPARE(ShownTime::date(QDate(2026, 3, 9)), QStringLiteral("2026年3月9日"));
    QCOMPARE(ShownTime::date(QDate()), QString());
}

QTEST_GUILESS_MAIN(TestShownTime)
#include "tst_showntime.moc"
