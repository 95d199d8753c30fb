#include <QtTest>

#include "BankDamage.h"
#include "BankQuickCheck.h"
#include "ConfigFile.h"
#include "SampleBank.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QRandomGenerator>

#include <sqlite3.h>

// Damage the engine meets in the bank in use is recorded once, whichever
// statement meets it; damage of other files is not the bank's.
class TestBankDamage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void damageOfTheBankIsRecordedOnce();
    void otherFilesAreNotTheBank();
    void quickCheckFindsDamageNoReadMet_data();
    void quickCheckFindsDamageNoReadMet();
};

namespace {
QString bankOf(const TempProgramFolder& folder)
{
    return folder.filePath(QStringLiteral("data/MedicalDB.db"));
}

// As `dd if=/dev/urandom of=<file> bs=1024 seek=<kb> count=<count> conv=notrunc`.
bool spoil(const QString& file, int kb, int count)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(kb) * 1024))
        return false;
    QByteArray noise(count * 1024, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char& c : noise)
        c = char(generator.generate());
    return f.write(noise) == noise.size();
}

// What the home page and the chapter list read.
void readAround(SqliteClass* store)
{
    QList<SectionRow> sections;
    store->selectChildCate(sections, 0);
    int total = 0, done = 0, right = 0, wrong = 0, viewed = 0;
    store->selectBankFigures(total, done, right, wrong, viewed);
}
}

void TestBankDamage::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TestBankDamage::cleanup()
{
    TestStore::shared()->closeDB();
    QString file, damage;
    BankDamage::instance()->take(&file, &damage);
    BankDamage::instance()->watch(QString());
}

void TestBankDamage::damageOfTheBankIsRecordedOnce()
{
    TempProgramFolder folder;
    QVERIFY(SampleBank::installInto(folder.path()));
    QVERIFY(spoil(bankOf(folder), 8, 64));
    SqliteClass* store = TestStore::shared();
    QSignalSpy found(BankDamage::instance(), &BankDamage::damageFound);

    // The first page is whole: the bank opens, the damage shows later.
    QCOMPARE(store->openDB(folder.filePath(QStringLiteral("data")), ConfigFile::value("Data/DBKey"), 0), 2);
    readAround(store);
    readAround(store);
    QCOMPARE(found.count(), 1);
    QString file, damage;
    QVERIFY(BankDamage::instance()->take(&file, &damage));
    QCOMPARE(QFileInfo(file).canonicalFilePath(), QFileInfo(bankOf(folder)).canonicalFilePath());
    QCOMPARE(damage, BankDamage::describe(SQLITE_CORRUPT));
    QVERIFY(!BankDamage::instance()->take(&file, &damage));

    // Opened again (after a repair or a restore): told again.
    QCOMPARE(store->openDB(folder.filePath(QStringLiteral("data")), ConfigFile::value("Data/DBKey"), 0), 2);
    readAround(store);
    QCOMPARE(found.count(), 2);
}

void TestBankDamage::otherFilesAreNotTheBank()
{
    TempProgramFolder folder;
    QVERIFY(SampleBank::installInto(folder.path()));
    const QString copy = folder.filePath(QStringLiteral("data/BKMedicalDB.db"));
    QVERIFY(QFile::copy(bankOf(folder), copy));
    QVERIFY(spoil(copy, 8, 64));
    SqliteClass* store = TestStore::shared();
    QSignalSpy found(BankDamage::instance(), &BankDamage::damageFound);
    QCOMPARE(store->openDB(folder.filePath(QStringLiteral("data")), ConfigFile::value("Data/DBKey"), 0), 2);
    readAround(store);
    // A backup looked at, a file that is not a bank under this key.
    QCOMPARE(store->openDB(copy, ConfigFile::value("Data/DBKey"), 1), 2);
    readAround(store);
    QFile text(folder.filePath(QStringLiteral("data/text.db")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    store->openDB(text.fileName(), ConfigFile::value("Data/DBKey"), 1);
    readAround(store);
    QCOMPARE(found.count(), 0);
}

void TestBankDamage::quickCheckFindsDamageNoReadMet_data()
{
    QTest::addColumn<bool>("spoilt");
    QTest::newRow("whole bank") << false;
    QTest::newRow("last page spoilt") << true;
}

// The last page is met by no read of the start; the quick check reads all.
void TestBankDamage::quickCheckFindsDamageNoReadMet()
{
    QFETCH(bool, spoilt);
    TempProgramFolder folder;
    QVERIFY(SampleBank::installInto(folder.path()));
    const QString bank = bankOf(folder);
    const QByteArray key = ConfigFile::value("Data/DBKey").toUtf8();
    if (spoilt)
        QVERIFY(spoil(bank, int(QFileInfo(bank).size() / 1024) - 1, 1));
    const QByteArray before = [&] { QFile f(bank); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    int code = 0;
    const QString finding = BankQuickCheck::examine(bank, key, nullptr, &code);
    QCOMPARE(finding.isEmpty(), !spoilt);
    QCOMPARE(BankDamage::isDamage(code), spoilt);

    // On its thread, into the record of the bank in use; the file is only read.
    BankDamage::instance()->watch(bank);
    QSignalSpy found(BankDamage::instance(), &BankDamage::damageFound);
    {
        BankQuickCheck check(bank, key);
        check.start();
        QVERIFY(check.wait(60000));
    }
    QCOMPARE(found.count(), spoilt ? 1 : 0);
    QFile f(bank);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);

    // A check that is stopped ends at once and finds nothing.
    std::atomic<bool> cancelled{true};
    QVERIFY(BankQuickCheck::examine(bank, key, &cancelled, &code).isEmpty());
}

QTEST_GUILESS_MAIN(TestBankDamage)
#include "tst_bankdamage.moc"
