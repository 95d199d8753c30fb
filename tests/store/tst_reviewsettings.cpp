/*
 * Writes the three [Review] keys into the Config.ini of a temporary program folder, loads the
 * settings and compares them with what each table row expects. Text that cannot be read as a
 * number gives the default (on, 100, 0.90), while a number out of range is moved to the nearest
 * bound: 1 to 10000 for the limit, 0.70 to 0.99 for the retention.
 */
#include "ConfigFile.h"
#include "ReviewSettings.h"
#include "TempProgramFolder.h"

#include <QtTest>

// The [Review] keys as users may leave them in Config.ini: missing,
// misspelt, out of range. Every case gives usable settings.
class TstReviewSettings : public QObject
{
    Q_OBJECT

private slots:
    void readFromConfig_data();
    void readFromConfig();
};

void TstReviewSettings::readFromConfig_data()
{
    // A null text leaves the key out of Config.ini.
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("retention");
    QTest::addColumn<bool>("wantEnabled");
    QTest::addColumn<int>("wantLimit");
    QTest::addColumn<double>("wantRetention");

    // A default QString is null, whereas "" is empty but not null, so the "empty" row does write
    // its keys, without a value.
    const QString none;
    QTest::newRow("missing") << none << none << none << true << 100 << 0.90;
    QTest::newRow("shipped") << "1" << "100" << "0.90" << true << 100 << 0.90;
    QTest::newRow("set") << "0" << "30" << "0.85" << false << 30 << 0.85;
    QTest::newRow("spaces") << " 0 " << " 40 " << " 0.8 " << false << 40 << 0.80;
    QTest::newRow("empty") << "" << "" << "" << true << 100 << 0.90;
    QTest::newRow("garbage") << "yes" << "lots" << "high" << true << 100 << 0.90;
    QTest::newRow("decimal comma") << "1" << "1e3" << "0,85" << true << 100 << 0.90;
    QTest::newRow("fraction as limit") << "1" << "50.5" << "0.9" << true << 100 << 0.90;
    QTest::newRow("below range") << "1" << "0" << "0.2" << true << 1 << 0.70;
    // Any number other than 0 switches the reviews on, even a negative one.
    QTest::newRow("negative") << "-1" << "-20" << "-0.9" << true << 1 << 0.70;
    QTest::newRow("above range") << "7" << "999999" << "1.5" << true << 10000 << 0.99;
    // 90 is not taken as 90 percent; it is just above the range and becomes 0.99.
    QTest::newRow("percent") << "1" << "100" << "90" << true << 100 << 0.99;
    QTest::newRow("bounds") << "1" << "10000" << "0.70" << true << 10000 << 0.70;
    QTest::newRow("not a number") << "1" << "100" << "nan" << true << 100 << 0.90;
    // Infinity has a sign and can be moved to a bound, but nan lies on neither side and gives the
    // default.
    QTest::newRow("infinite") << "1" << "100" << "-inf" << true << 100 << 0.70;
}

void TstReviewSettings::readFromConfig()
{
    QFETCH(QString, enabled);
    QFETCH(QString, limit);
    QFETCH(QString, retention);
    QFETCH(bool, wantEnabled);
    QFETCH(int, wantLimit);
    QFETCH(double, wantRetention);

    // Must stay in scope until the settings are loaded, as it holds the Config.ini.
    TempProgramFolder folder;
    const QList<QPair<QString, QString>> keys{{QStringLiteral("Review/Enabled"), enabled},
                                              {QStringLiteral("Review/DailyLimit"), limit},
                                              {QStringLiteral("Review/Retention"), retention}};
    for (const auto& key : keys) {
        if (!key.second.isNull())
            QVERIFY(ConfigFile::setValue(key.first, key.second));
    }
    const ReviewSettings settings = ReviewSettings::load();
    QCOMPARE(settings.enabled, wantEnabled);
    QCOMPARE(settings.dailyLimit, wantLimit);
    // Compared with a small tolerance, as decimal fractions such as 0.85 have no exact double.
    QVERIFY2(qAbs(settings.retention - wantRetention) < 1e-9, qPrintable(QString::number(settings.retention)));
}

QTEST_GUILESS_MAIN(TstReviewSettings)
#include "tst_reviewsettings.moc"
