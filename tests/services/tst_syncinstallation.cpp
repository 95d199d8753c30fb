/*
 * Checks when a program folder keeps its identity for a subject's journal and when it gets a new
 * one. machineValue() returns the machine id, a dot and 32 hex digits, and sent() records how far
 * the journal has been sent. The tests call these in turn, pass machineValue() the number the bank
 * reports, and compare the results. The record lies in the configuration file, so a
 * TempProgramFolder must exist before the first call.
 */
#include "ConfigFile.h"
#include "SyncInstallation.h"
#include "TempProgramFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Which journal a synchronisation speaks for: kept with the folder, given up
// when the bank's journal is not the one it spoke for.
class TstSyncInstallation : public QObject
{
    Q_OBJECT

private slots:
    void keptWhileTheJournalGoesOn();
    void newWhenTheJournalStartsOver_data();
    void newWhenTheJournalStartsOver();
    void copiedFolderGetsItsOwn();
};

namespace {

// Returns what follows the first dot: "m1.ab" gives "ab". A value without a dot gives an empty
// text, so the result for an empty machine id is compared directly and not passed through here.
QString identity(const QString& value)
{
    return value.section(QLatin1Char('.'), 1);
}

} // namespace

void TstSyncInstallation::keptWhileTheJournalGoesOn()
{
    TempProgramFolder folder;
    const QString first = SyncInstallation::machineValue(QStringLiteral("m1"), QStringLiteral("301"), 0);
    QVERIFY2(QRegularExpression(QStringLiteral("^m1\\.[0-9a-f]{32}$")).match(first).hasMatch(), qPrintable(first));
    QCOMPARE(SyncInstallation::machineValue(QStringLiteral("m1"), QStringLiteral("301"), 0), first);
    // Rows sent, the bank says so: the same journal. A bank that has sent
    // more (a repair keeps the journal and its times) is still it.
    SyncInstallation::sent(QStringLiteral("301"), 57);
    // 57 was recorded as sent, so a bank that reports 57 or more keeps the identity. The next test
    // covers the other side, 40 and 0.
    QCOMPARE(SyncInstallation::machineValue(QStringLiteral("m1"), QStringLiteral("301"), 57), first);
    QCOMPARE(SyncInstallation::machineValue(QStringLiteral("m1"), QStringLiteral("301"), 60), first);
    // Another subject, another journal; the machine id is only joined.
    const QString other = SyncInstallation::machineValue(QStringLiteral("m1"), QStringLiteral("a/b c"), 0);
    // A slash parts group and name in a settings key, so this subject also tries one that is
    // awkward as part of a key.
    QVERIFY(identity(other) != identity(first));
    QCOMPARE(SyncInstallation::machineValue(QStringLiteral("m2"), QStringLiteral("301"), 57), QStringLiteral("m2.") + identity(first));
    QCOMPARE(SyncInstallation::machineValue(QString(), QStringLiteral("301"), 57), identity(first));
    // Without a subject there is no journal to speak for, and not even the machine id is returned.
    QCOMPARE(SyncInstallation::machineValue(QStringLiteral("m1"), QString(), 57), QString());
}

void TstSyncInstallation::newWhenTheJournalStartsOver_data()
{
    QTest::addColumn<qlonglong>("bankSays");
    QTest::addColumn<QString>("kept");
    QTest::newRow("a fresh bank") << qlonglong(0) << QString();
    QTest::newRow("a backup restored") << qlonglong(40) << QString();
    // The bank reports the same 57 that was recorded, so only the unreadable entry can be the
    // cause of a new identity.
    QTest::newRow("an unreadable line") << qlonglong(57) << QStringLiteral("zz 57 0123456789abcdef");
}

void TstSyncInstallation::newWhenTheJournalStartsOver()
{
    QFETCH(qlonglong, bankSays);
    QFETCH(QString, kept);
    TempProgramFolder folder;
    const QString first = SyncInstallation::machineValue(QStringLiteral("m1"), QStringLiteral("301"), 0);
    SyncInstallation::sent(QStringLiteral("301"), 57);
    if (!kept.isEmpty())
        QVERIFY(ConfigFile::setValue(QStringLiteral("Sync/Installation_301"), kept));
    const QString next = SyncInstallation::machineValue(QStringLiteral("m1"), QStringLiteral("301"), bankSays);
    QVERIFY(next != first);
    QVERIFY2(QRegularExpression(QStringLiteral("^m1\\.[0-9a-f]{32}$")).match(next).hasMatch(), qPrintable(next));
    // From there on it stays.
    QCOMPARE(SyncInstallation::machineValue(QStringLiteral("m1"), QStringLiteral("301"), bankSays), next);
}

void TstSyncInstallation::copiedFolderGetsItsOwn()
{
    QByteArray config;
    QString first;
    {
        // The block ends the life of the first folder before the second is made. Only the bytes of
        // its configuration and its first value leave the block.
        TempProgramFolder folder;
        first = SyncInstallation::machineValue(QStringLiteral("m1"), QStringLiteral("301"), 0);
        SyncInstallation::sent(QStringLiteral("301"), 5);
        QFile file(ConfigFile::fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        config = file.readAll();
    }
    TempProgramFolder copy;
    QFile file(ConfigFile::fileName());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(config);
    file.close();
    // The configuration is the same byte for byte and the bank's 5 matches the recorded 5, so the
    // different folder alone must lead to a new identity.
    QVERIFY(SyncInstallation::machineValue(QStringLiteral("m1"), QStringLiteral("301"), 5) != first);
}

QTEST_MAIN(TstSyncInstallation)
#include "tst_syncinstallation.moc"
