/*
 * Builds files in a temporary program folder and asks BankFileCheck whether each opens as a bank
 * under the configured key. Each data row names a setup; opensWithKey first writes a good bank
 * beside the target, then derives the target from it or writes it afresh, and compares the verdict
 * with the one expected. The row "missing" matches no branch, so its target is never created. The
 * cut file is also examined a second time with a journal beside it.
 */
#include "BankFileCheck.h"
#include "BankFixture.h"
#include "ConfigFile.h"
#include "TempProgramFolder.h"

#include <QFile>
#include <QtTest>

// Whether a file opens as a bank with the program's key: the one check the
// restore of a backup and the installation of a subject package rely on.
class TstBankFileCheck : public QObject
{
    Q_OBJECT

private slots:
    void opensWithKey_data();
    void opensWithKey();
};

void TstBankFileCheck::opensWithKey_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("opens");
    QTest::newRow("bank under the key") << "bank" << true;
    QTest::newRow("bank under another key") << "other key" << false;
    QTest::newRow("unenciphered database") << "plain" << false;
    QTest::newRow("keyed, no question table") << "no tQue" << false;
    // Refused for being a link: its target is the very bank that passes when copied.
    QTest::newRow("link to a good bank") << "link" << false;
    QTest::newRow("text file") << "text" << false;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("cut at a page boundary") << "cut" << false;
}

void TstBankFileCheck::opensWithKey()
{
    QFETCH(QString, setup);
    QFETCH(bool, opens);
    TempProgramFolder folder;
    const QString file = folder.filePath(QStringLiteral("MedicalDB.db"));
    const QString good = folder.filePath(QStringLiteral("good.db"));
    QVERIFY(BankFixture::run(good, BankFixture::smallBank()));
    if (setup == QLatin1String("bank")) {
        QVERIFY(QFile::copy(good, file));
    } else if (setup == QLatin1String("other key")) {
        // The key is swapped only while the file is written and put back before the check, which
        // then meets a file made under a key it does not hold.
        const QString key = ConfigFile::value(QStringLiteral("Data/DBKey"));
        QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBKey"), QStringLiteral("another key")));
        QVERIFY(BankFixture::run(file, BankFixture::smallBank()));
        QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBKey"), key));
    } else if (setup == QLatin1String("plain")) {
        QVERIFY(BankFixture::run(file, BankFixture::smallBank(), BankFixture::Plain));
    } else if (setup == QLatin1String("no tQue")) {
        QVERIFY(BankFixture::run(file, {QStringLiteral("create table other (a)")}));
    } else if (setup == QLatin1String("link")) {
        QVERIFY(QFile::link(good, file));
    } else if (setup == QLatin1String("cut")) {
        // The last 64 KiB go: a whole number of pages, the header and schema intact.
        QVERIFY(QFile::copy(good, file));
        // 400 blobs of 400 bytes add about 160000 bytes, so the 65536 cut below come off the
        // filler at the end. 65536 is a multiple of every page size SQLite allows.
        QVERIFY(BankFixture::run(file, {QStringLiteral("create table filler (a)"),
                                        QStringLiteral("insert into filler with recursive n(i) as (select 1 union all "
                                                       "select i + 1 from n where i < 400) select randomblob(400) from n")}));
        QFile cut(file);
        QVERIFY(cut.resize(cut.size() - 65536));
    } else if (setup == QLatin1String("text")) {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(4096, 'x'));
    }
    QString why;
    QCOMPARE(BankFileCheck::opensWithKey(file, &why), opens);
    // The reason stays empty exactly when the file opens, and otherwise names the file.
    QCOMPARE(why.isEmpty(), opens);
    if (!opens)
        QVERIFY2(why.contains(file), qPrintable(why));
    // Told as cut short, not as some other file.
    if (setup == QLatin1String("cut")) {
        const QByteArray key = ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8();
        QCOMPARE(BankFileCheck::examine(file, key), BankFileCheck::Damaged);
        // With a journal the engine would play back, the engine judges.
        QFile journal(file + QStringLiteral("-journal"));
        // An empty journal is enough: its presence alone turns the verdict on the same cut file
        // from Damaged to Fine, so the check without it has to come first.
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.close();
        QCOMPARE(BankFileCheck::examine(file, key), BankFileCheck::Fine);
    }
}

QTEST_GUILESS_MAIN(TstBankFileCheck)
#include "tst_bankfilecheck.moc"
