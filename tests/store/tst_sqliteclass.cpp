/*
 * Tests the shared store from opening to closing: the result codes and error texts of an open, the
 * question type map, changing the key, bound statements, transactions, widget styles and the
 * string scrambler. The tests that need a bank write one with BankFixture into a temporary folder,
 * open it through TestStore::shared() and close it at the end. They work on that one store object
 * and so share its connection and path. Slots ending in _data supply the rows that QtTest feeds to
 * the slot of the same name.
 */
#include "BankFixture.h"
#include "ConfigFile.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "StoreTransaction.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

namespace {

// Gives the first 8 hex digits, so 4 bytes, of the SHA-256 of the UTF-8 key. openResults expects
// this in the wrong-key message, where it tells keys apart without showing them.
QString fingerprint(const QString& key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

// The state of file and key that openResults builds before it opens the store. It travels through
// the test table as an int and is cast back there, so it needs no registration with Qt's type
// system.
enum Setup { KeyedBank, NoFile, OtherKey, PlainBank, EmptyKey, MissingFolder, UnopenableWithData };

} // namespace

class TstSqliteClass : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openResults_data();
    void openResults();
    void successKeepsEarlierError();
    void loadQueTypes();
    void rekeyDB();
    void statementHelper();
    void styles_data();
    void styles();
    void scrambler_data();
    void scrambler();
    void workerAndGuiThreadAtOnce();
};

void TstSqliteClass::initTestCase()
{
    QCOMPARE(TestStore::shared(), TestStore::shared());
}

void TstSqliteClass::openResults_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("expected");

    // Mode 0 hands openDB the folder, mode 1 the full path of the file. The seven setups must give
    // the same code in both, which makes 14 rows.
    const int modes[] = {0, 1};
    for (int mode : modes) {
        const char* m = mode ? "file" : "folder";
        // The codes: 2 for a bank that could be read, 1 for a file that was missing and is now
        // created, 0 for a key that does not fit, -1 and -2 for a path that cannot be opened.
        QTest::addRow("%s: readable bank", m) << int(KeyedBank) << mode << 2;
        QTest::addRow("%s: no file", m) << int(NoFile) << mode << 1;
        QTest::addRow("%s: other key", m) << int(OtherKey) << mode << 0;
        QTest::addRow("%s: plain file with a key", m) << int(PlainBank) << mode << 0;
        QTest::addRow("%s: keyed file, empty key", m) << int(EmptyKey) << mode << 0;
        QTest::addRow("%s: folder missing", m) << int(MissingFolder) << mode << -1;
        QTest::addRow("%s: unopenable with data", m) << int(UnopenableWithData) << mode << -2;
    }
}

void TstSqliteClass::openResults()
{
    QFETCH(int, setup);
    QFETCH(int, mode);
    QFETCH(int, expected);

    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    QString dataFolder = folder.filePath(QStringLiteral("data"));
    QDir().mkpath(dataFolder);
    const QString bankKey = ConfigFile::value(QStringLiteral("Data/DBKey"));
    QString key = bankKey;

    switch (Setup(setup)) {
    case KeyedBank:
        QVERIFY(BankFixture::run(dataFolder + "/MedicalDB.db", BankFixture::smallBank()));
        break;
    case NoFile:
        break;
    case OtherKey:
        // Written before the configured key is replaced. In the other order the file and the key
        // could match, and the open would not give 0.
        QVERIFY(BankFixture::run(dataFolder + "/MedicalDB.db", BankFixture::smallBank()));
        QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBKey"), QStringLiteral("AnotherKeyAnotherKeyAnother")));
        key = QStringLiteral("AnotherKeyAnotherKeyAnother");
        break;
    case PlainBank:
        QVERIFY(BankFixture::run(dataFolder + "/MedicalDB.db", BankFixture::smallBank(), BankFixture::Plain));
        break;
    case EmptyKey:
        QVERIFY(BankFixture::run(dataFolder + "/MedicalDB.db", BankFixture::smallBank()));
        key.clear();
        break;
    case MissingFolder:
        dataFolder = folder.filePath(QStringLiteral("nosuch/deeper"));
        break;
    case UnopenableWithData:
        // Puts a folder with content where the file should be, so SQLite finds the path taken by
        // something it cannot open.
        QVERIFY(QDir().mkpath(dataFolder + "/MedicalDB.db/inside"));
        break;
    }

    SqliteClass* store = TestStore::shared();
    // A marker that shows who sets the path: opening by folder must replace it, opening by file
    // must leave it alone.
    store->setDBPath(QStringLiteral("unchanged"));
    const QString path = mode == 1 ? dataFolder + "/MedicalDB.db" : dataFolder;

    // The opening's own reason, as the start shows it; none on success.
    QString error = QStringLiteral("earlier");
    QCOMPARE(store->openDB(path, key, mode, &error), expected);

    QCOMPARE(store->getDBPath(), mode == 1 ? QStringLiteral("unchanged") : dataFolder);
    switch (expected) {
    case 2:
        QCOMPARE(error, QStringLiteral("earlier"));
        QVERIFY(store->database().isOpen());
        break;
    case 1:
        // A missing file is reported although the open goes on and returns 1. The text names the
        // path as given: the folder for mode 0, the file for mode 1.
        QCOMPARE(error, QStringLiteral("缺少[%1]数据库文件.").arg(path));
        QVERIFY(store->database().isOpen());
        QVERIFY(QFile::exists(dataFolder + "/MedicalDB.db"));
        break;
    case 0:
        QCOMPARE(error, QStringLiteral("错误的数据库密码:%1").arg(fingerprint(key)));
        QVERIFY(!store->database().isOpen());
        // Later statements fail until the next open.
        QCOMPARE(store->execSql(QStringLiteral("select 1")), -1);
        break;
    default:
        QCOMPARE(error, QStringLiteral("打开[%1]数据库失败.").arg(path));
        QVERIFY(!store->database().isOpen());
        break;
    }
    // Every string contains the empty one, so the check would fail for EmptyKey without this
    // condition.
    if (!key.isEmpty())
        QVERIFY(!error.contains(key));
    QVERIFY(!error.contains(QLatin1String("[Error:]")));
    store->closeDB();
}

// Works with a real message: an open that returns 1 fills error, a second open that succeeds must
// leave a copy of it as it was, and a failing statement must then replace it altogether.
void TstSqliteClass::successKeepsEarlierError()
{
    TempProgramFolder folder;
    SqliteClass* store = TestStore::shared();
    QVERIFY(BankFixture::run(folder.filePath("MedicalDB.db"), BankFixture::smallBank()));
    QVERIFY(QDir().mkpath(folder.filePath("empty")));
    QString error;
    QCOMPARE(store->openDB(folder.filePath("empty"), ConfigFile::value("Data/DBKey"), 0, &error), 1);
    QString later = error;
    QCOMPARE(TestStore::shared()->openDBWithKey(folder.filePath("MedicalDB.db"), &later), 2);
    QCOMPARE(later, error);
    // A failing statement gives "<statement>:<driver text>".
    QCOMPARE(store->execSql(QStringLiteral("select * from nosuchtable"), &error), -1);
    QVERIFY(error.startsWith(QStringLiteral("select * from nosuchtable:")));
    QVERIFY(error.contains(QStringLiteral("nosuchtable")));
    store->closeDB();
}

// Loads the types into the store's map and looks them up by id. The steps build on each other, so
// their order matters: the failed reload needs a map that was filled before.
void TstSqliteClass::loadQueTypes()
{
    TempProgramFolder folder;
    QStringList bank = BankFixture::smallBank();
    bank << QStringLiteral("insert into tQueType values (6, 'X型题新', '多选新', 4, 5, 12)");
    QVERIFY(BankFixture::run(folder.filePath("MedicalDB.db"), bank));
    SqliteClass* store = TestStore::shared();
    QCOMPARE(TestStore::shared()->openDBWithKey(folder.filePath("MedicalDB.db")), 2);

    QCOMPARE(store->loadQueTypes(), 0);
    QCOMPARE(store->loadQueTypes(), 0);
    QuestionType* type = nullptr;
    QCOMPARE(store->getQueType(type, 1), 0);
    QVERIFY(type);
    QCOMPARE(type->queTypeName, QStringLiteral("A1型题"));
    QCOMPARE(type->memo, QStringLiteral("单选"));
    QCOMPARE(type->value3, 0);
    QCOMPARE(type->value4, 1);
    QCOMPARE(type->examCount, 40);
    // The later row of a repeated id takes the earlier one's place.
    QCOMPARE(store->getQueType(type, 6), 0);
    QVERIFY(type);
    QCOMPARE(type->queTypeName, QStringLiteral("X型题新"));
    QCOMPARE(type->examCount, 12);
    // An unknown id is no error: the call returns 0 and sets the pointer to null. type still held
    // the record of id 6, so a pointer left alone would show here.
    QCOMPARE(store->getQueType(type, 99), 0);
    QVERIFY(!type);

    // A failing reload keeps the old map.
    QCOMPARE(store->execSql(QStringLiteral("drop table tQueType")), 0);
    QString why;
    QCOMPARE(store->loadQueTypes(&why), -1);
    QVERIFY2(why.startsWith(QStringLiteral("select * from tQueType:")), qPrintable(why));
    // The pointer was null after the lookup of 99, so a value now can only come from the kept map.
    QCOMPARE(store->getQueType(type, 1), 0);
    QVERIFY(type);
    store->closeDB();
}

// Changes the key of an open bank and proves it by reopening: the configured old key must give 0,
// and once Data/DBKey holds the new key the same file must give 2.
void TstSqliteClass::rekeyDB()
{
    TempProgramFolder folder;
    const QString file = folder.filePath("MedicalDB.db");
    QVERIFY(BankFixture::run(file, BankFixture::smallBank()));
    SqliteClass* store = TestStore::shared();
    QCOMPARE(TestStore::shared()->openDBWithKey(file), 2);
    const QString newKey = QStringLiteral("New'Key'For'The'Bank'0123456");
    QVERIFY(store->rekeyDB(newKey));
    store->closeDB();

    QCOMPARE(TestStore::shared()->openDBWithKey(file), 0);
    QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBKey"), newKey));
    QCOMPARE(TestStore::shared()->openDBWithKey(file), 2);
    StoreStatement st(*TestStore::shared(), QStringLiteral("select optText from tQueOpt where queId = ? order by optId"), {100});
    QVERIFY(st.exec());
    QVERIFY(st.next());
    QCOMPARE(st.text(0), QStringLiteral("甲"));
    store->closeDB();
}

void TstSqliteClass::statementHelper()
{
    TempProgramFolder folder;
    QVERIFY(BankFixture::run(folder.filePath("MedicalDB.db"), BankFixture::smallBank()));
    SqliteClass* store = TestStore::shared();
    QCOMPARE(TestStore::shared()->openDBWithKey(folder.filePath("MedicalDB.db")), 2);

    // Outside text with quotes and SQL in it is stored exactly as given.
    const QString note = QStringLiteral("it's a note'); drop table tQue; --");
    {
        StoreStatement st(*TestStore::shared(), QStringLiteral("update tQue set userNote = ? where queId = ?"));
        st.bind(note).bind(100);
        QVERIFY(st.exec());
    }
    {
        StoreStatement st(*TestStore::shared(), QStringLiteral("select userNote from tQue where queId = ?"), {QStringLiteral("100")});
        QVERIFY(st.exec());
        QVERIFY(st.next());
        QCOMPARE(st.text(0), note);
    }
    {
        // The question mark inside the literal is no placeholder, so one value suffices. The
        // failure comes from the unknown column.
        StoreStatement st(*TestStore::shared(), QStringLiteral("select nosuch from tQue where queId = ? and queText = '?'"),
                          {100});
        QVERIFY(!st.exec());
        // The statement as written: bound values (answers, notes) stay out
        // of error texts and so out of the log.
        QVERIFY2(st.errorText().startsWith(QStringLiteral("select nosuch from tQue where queId = ? and queText = '?':")),
                 qPrintable(st.errorText()));
        // The statement has no 100 of its own, so finding it would mean that the bound value had
        // got into the text.
        QVERIFY(!st.errorText().contains(QLatin1String("100")));
    }
    {
        StoreTransaction tx(*TestStore::shared());
        QVERIFY(tx.isActive());
        // The statement is a temporary and is gone before the transaction ends, so it does not
        // stand in the way of the rollback.
        QVERIFY(StoreStatement(*TestStore::shared(), QStringLiteral("delete from tQueOpt")).exec());
        // Rolled back when it goes out of scope uncommitted.
    }
    StoreStatement count(*TestStore::shared(), QStringLiteral("select count(*) from tQueOpt"));
    QVERIFY(count.exec());
    QVERIFY(count.next());
    QCOMPARE(count.toInt(0), 2);
    store->closeDB();
}

void TstSqliteClass::styles_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<QString>("start");
    QTest::newRow("table") << true << QStringLiteral("QTableWidget{  border:0px;font: 75 12pt \"微软雅黑\";}");
    QTest::newRow("tree") << false << QStringLiteral("QTreeWidget{border:0px;font: 75 12pt \"微软雅黑\";}");
}

void TstSqliteClass::styles()
{
    QFETCH(bool, table);
    QFETCH(QString, start);
    // The call overwrites this variable: 80,153,2,255 goes in, 91,91,91,255 comes out and is what
    // the style uses.
    QString colour = QStringLiteral("80,153,2,255");
    SqliteClass* store = TestStore::shared();
    const QString style = table ? store->getTableWidgetStyle(colour) : store->getTreeWidgetStyle(colour);
    QCOMPARE(colour, QStringLiteral("91,91,91,255"));
    QVERIFY(style.startsWith(start));
    QCOMPARE(style.count(QStringLiteral("color: rgba(91,91,91,255)")), 3);
    QVERIFY(!style.contains(QStringLiteral("%1")));
    QVERIFY(!style.contains(QStringLiteral("80,153,2")));
}

void TstSqliteClass::scrambler_data()
{
    QTest::addColumn<QString>("text");
    // Length of the text in GBK, where an ASCII character takes one byte and a Chinese one two:
    // the eight characters of the third row give 16.
    QTest::addColumn<int>("gbkBytes");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("ascii") << QStringLiteral("abc") << 3;
    QTest::newRow("chinese") << QStringLiteral("错误的数据库密码") << 16;
    QTest::newRow("longer than the key") << QStringLiteral("mixed 混合 text 12345678901234567890") << 35;
}

void TstSqliteClass::scrambler()
{
    QFETCH(QString, text);
    QFETCH(int, gbkBytes);
    TempProgramFolder folder;
    SqliteClass* store = TestStore::shared();
    const QString scrambled = store->encodeString(text);
    // Base64 gives 4 characters for every started group of 3 bytes. With integer division 0 bytes
    // give 0, 3 give 4, and 16 give 4 * 6 = 24.
    QCOMPARE(scrambled.size(), 4 * ((gbkBytes + 2) / 3));
    QCOMPARE(store->encodeString(text), scrambled);
    QCOMPARE(store->decodeString(scrambled), text);
    // Empty text scrambles to empty text with either key, so the comparisons below would fail for
    // it.
    if (!text.isEmpty()) {
        QVERIFY(scrambled != QString::fromLatin1(text.toUtf8().toBase64()));
        // Another key scrambles differently.
        QVERIFY(ConfigFile::setValue(QStringLiteral("Data/ScrambleKey"), QStringLiteral("OtherScrambleKey")));
        QVERIFY(store->encodeString(text) != scrambled);
    }
}

// Checks that a transaction in one thread keeps the statements of another out of it on the one
// shared connection. The worker inserts rows into pairs two at a time; the main thread meanwhile
// writes to singles and counts pairs.
void TstSqliteClass::workerAndGuiThreadAtOnce()
{
    TempProgramFolder folder;
    const QString file = folder.filePath("MedicalDB.db");
    QVERIFY(BankFixture::run(file, BankFixture::smallBank()
                                       << QStringLiteral("create table pairs (id integer primary key, v text)")
                                       << QStringLiteral("create table singles (id integer primary key, v text)")));
    SqliteClass* store = TestStore::shared();
    QCOMPARE(TestStore::shared()->openDBWithKey(file), 2);
    // About the lock, not durability: no disk flush per commit.
    QCOMPARE(store->execSql(QStringLiteral("PRAGMA synchronous=OFF")), 0);

    const int rounds = 300;
    QAtomicInt workerErrors;
    QThread* worker = QThread::create([&] {
        for (int i = 0; i < rounds; ++i) {
            StoreTransaction tx(*TestStore::shared());
            bool ok = tx.isActive()
                      && StoreStatement(*TestStore::shared(), QStringLiteral("insert into pairs (v) values (?)"), {i}).exec();
            // Work between the statements gives other threads their chance.
            QThread::yieldCurrentThread();
            // Both inserts must succeed before commit is reached; otherwise tx goes out of scope
            // uncommitted and the round is undone.
            ok = ok && StoreStatement(*TestStore::shared(), QStringLiteral("insert into pairs (v) values (?)"), {i}).exec()
                 && tx.commit();
            if (!ok)
                workerErrors.ref();
        }
    });
    worker->start();
    int guiErrors = 0;
    int oddCounts = 0;
    int guiRounds = 0;
    // Runs at least 300 rounds and goes on while the worker is busy, so that the two overlap to
    // the worker's end. guiRounds therefore varies and is what singles is checked against.
    for (int i = 0; i < rounds || !worker->isFinished(); ++i, ++guiRounds) {
        if (!StoreStatement(*TestStore::shared(), QStringLiteral("insert into singles (v) values (?)"), {QStringLiteral("g%1").arg(i)}).exec())
            ++guiErrors;
        // On the same connection uncommitted rows are visible, so an odd count means this read
        // fell between the two inserts of a round.
        StoreStatement st(*TestStore::shared(), QStringLiteral("select count(*) from pairs"));
        if (!st.exec() || !st.next())
            ++guiErrors;
        else if (st.toInt(0) % 2)
            ++oddCounts;   // a statement landed inside the worker's transaction
    }
    QVERIFY(worker->wait(60000));
    delete worker;

    QCOMPARE(workerErrors.loadRelaxed(), 0);
    QCOMPARE(guiErrors, 0);
    QCOMPARE(oddCounts, 0);
    StoreStatement pairs(*TestStore::shared(), QStringLiteral("select count(*) from pairs"));
    QVERIFY(pairs.exec() && pairs.next());
    QCOMPARE(pairs.toInt(0), 2 * rounds);
    StoreStatement singles(*TestStore::shared(), QStringLiteral("select count(*) from singles"));
    QVERIFY(singles.exec() && singles.next());
    QCOMPARE(singles.toInt(0), guiRounds);
    StoreStatement check(*TestStore::shared(), QStringLiteral("pragma integrity_check"));
    QVERIFY(check.exec() && check.next());
    QCOMPARE(check.text(0), QStringLiteral("ok"));
    store->closeDB();
}

QTEST_GUILESS_MAIN(TstSqliteClass)
#include "tst_sqliteclass.moc"
