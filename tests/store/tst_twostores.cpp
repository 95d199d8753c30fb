/*
 * Checks that work asked of one SqliteClass store leaves a second one, open at the same time,
 * untouched. Before each data row a pair of banks is built in separate folders, along with a
 * target and a source for the upgrade. The test opens both banks on their own connection names and
 * records the second bank's file hash, its question ids and the list of foreign connections. It
 * then makes the one call the row picks and compares those records again. The records must be
 * taken after both stores are open and before the call, or opening a store would itself count as a
 * change.
 */
#include "ConfigFile.h"
#include "DbTableData.h"
#include "JobsBank.h"
#include "ReviewSchedule.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "StoreTransaction.h"
#include "SyncRecordApplier.h"
#include "SyncRow.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QSqlDatabase>
#include <QtTest>

#include <memory>

// Two stores side by side, as the repair, the restore and the tools have
// them: whatever one is asked, only its own connection, bank and review
// schedule move. The other store, and any connection neither owns, stay
// where they were.
namespace {

// Travels through the test data as int, so the data function casts it and the switch compares the
// fetched int with these values.
enum Call { SelectDbTables, UpgradeDb, Statement, Transaction, Schedule };

// strangers() leaves out exactly these two names, so a connection opened under a different name
// counts as foreign.
const QString kMine = QStringLiteral("twostores-mine");
const QString kOther = QStringLiteral("twostores-other");

// Both banks have the same file name, so only the folder tells them apart.
QString bankIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("MedicalDB.db"));
}

// Returns null on failure instead of using QVERIFY, which can only return from a void function;
// the caller's check of both pointers ends the test.
std::unique_ptr<SqliteClass> openOn(const QString& connection, const QString& folder)
{
    auto store = std::make_unique<SqliteClass>(connection);
    QString error;
    // openDB() reports success as 2, not 0 as the upgrade and the table listing do.
    if (store->openDB(bankIn(folder), ConfigFile::value(QStringLiteral("Data/DBKey")), 1, &error) != 2) {
        qWarning() << "cannot open" << folder << error;
        return nullptr;
    }
    store->setDBPath(folder);
    return store;
}

// One column of every row of `sql` on `store`'s connection.
QStringList column(SqliteClass& store, const QString& sql)
{
    QStringList out;
    StoreStatement st(store, sql);
    // A failed statement comes back as a single row holding its error text, so the caller's
    // comparison fails and prints the reason.
    if (!st.exec())
        return {QStringLiteral("failed: ") + st.errorText()};
    while (st.next())
        out << st.text(0);
    return out;
}

// Reads through a third connection of its own, so neither store under test is moved. Its name is
// not one of the two excluded ones: if it stayed open, the closing check on foreign connections
// would report it.
QStringList tablesOf(const QString& file)
{
    SqliteClass reader(QStringLiteral("twostores-reader"));
    if (reader.openDB(file, ConfigFile::value(QStringLiteral("Data/DBKey")), 1) != 2)
        return {QStringLiteral("cannot open ") + file};
    return column(reader, QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
}

// The connections neither store owns, each with the file it has open.
QStringList strangers()
{
    QStringList open;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        // The false keeps Qt from opening a closed connection merely because it was asked for.
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (name != kMine && name != kOther && db.isOpen())
            open << name + QLatin1Char(':') + db.databaseName();
    }
    // Qt promises no order for connection names, and the lists taken before and after are compared
    // element by element.
    open.sort();
    return open;
}

} // namespace

// The stores are locals of the test function, so they are gone before cleanup() gives up the
// folder their files are in.
class TstTwoStores : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eachCallTouchesOnlyItsOwn_data();
    void eachCallTouchesOnlyItsOwn();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    QString m_mineFolder, m_otherFolder, m_target, m_source;
};

// Runs again for each data row, so no row sees what an earlier one wrote.
void TstTwoStores::init()
{
    m_folder = std::make_unique<TempProgramFolder>();
    QDir root(m_folder->path());
    QVERIFY(root.mkpath(QStringLiteral("mine")) && root.mkpath(QStringLiteral("other")));
    m_mineFolder = root.filePath(QStringLiteral("mine"));
    m_otherFolder = root.filePath(QStringLiteral("other"));
    m_target = root.filePath(QStringLiteral("target.db"));
    m_source = root.filePath(QStringLiteral("source.db"));
    // The placeholder is the question id: 1 goes to the first bank, 2 to the second and 3 to
    // target and source. A query that reached the wrong bank therefore shows the wrong id.
    const QString question = QStringLiteral(
        "insert into tQue (queId, cateListId, queText, answer, IsDel, ord, userStatus) values (%1, 10, 'q', 'A', '0', 1, '0')");
    QString error;
    // The marker tables do the same for lists of tables: a name such as onlyMine or onlySource
    // tells which file the list was read from.
    QVERIFY2(JobsBank::create(bankIn(m_mineFolder), {question.arg(1), "create table onlyMine (x text)"}, &error),
             qPrintable(error));
    QVERIFY2(JobsBank::create(bankIn(m_otherFolder), {question.arg(2), "create table onlyOther (x text)"}, &error),
             qPrintable(error));
    QVERIFY2(JobsBank::create(m_target, {question.arg(3)}, &error), qPrintable(error));
    QVERIFY2(JobsBank::create(m_source, {question.arg(3), "create table onlySource (x text)"}, &error),
             qPrintable(error));
}

void TstTwoStores::cleanup()
{
    m_folder.reset();
}

void TstTwoStores::eachCallTouchesOnlyItsOwn_data()
{
    QTest::addColumn<int>("call");
    QTest::newRow("selectDBTables") << int(SelectDbTables);
    QTest::newRow("upgradeDB") << int(UpgradeDb);
    QTest::newRow("statement") << int(Statement);
    QTest::newRow("transaction") << int(Transaction);
    QTest::newRow("schedule") << int(Schedule);
}

void TstTwoStores::eachCallTouchesOnlyItsOwn()
{
    QFETCH(int, call);
    std::unique_ptr<SqliteClass> mine = openOn(kMine, m_mineFolder);
    std::unique_ptr<SqliteClass> other = openOn(kOther, m_otherFolder);
    QVERIFY(mine && other);
    const QByteArray otherBytes = JobsBank::fileHash(bankIn(m_otherFolder));
    const QStringList strangersBefore = strangers();
    const QStringList otherQuestions = column(*other, QStringLiteral("select queId from tQue"));

    switch (call) {
    case SelectDbTables: {
        QList<DbTableData*> tables;
        QString error;
        QCOMPARE(mine->selectDBTables(m_source, tables, &error), 0);
        QStringList names;
        for (const DbTableData* table : qAsConst(tables))
            names << table->name;
        // The list holds raw pointers that the caller frees. The names are copied out first and
        // the objects deleted before the checks, because a failing QVERIFY returns at once.
        qDeleteAll(tables);
        QVERIFY2(names.contains(QStringLiteral("onlySource")), qPrintable(names.join(',')));
        // The list must come from the file passed in, not from the bank the store has open.
        QVERIFY(!names.contains(QStringLiteral("onlyMine")));
        break;
    }
    case UpgradeDb: {
        const QByteArray mineBytes = JobsBank::fileHash(bankIn(m_mineFolder));
        QString error;
        QCOMPARE(mine->upgradeDB(m_target, m_source, &error), 0);
        QVERIFY2(tablesOf(m_target).contains(QStringLiteral("onlySource")), qPrintable(tablesOf(m_target).join(',')));
        // The bank the store stood on before is no party to the upgrade.
        QCOMPARE(JobsBank::fileHash(bankIn(m_mineFolder)), mineBytes);
        break;
    }
    case Statement: {
        QVERIFY(StoreStatement(*mine, QStringLiteral("update tQue set userNote = 'mine'")).exec());
        QCOMPARE(column(*mine, QStringLiteral("select userNote from tQue")), QStringList{"mine"});
        break;
    }
    case Transaction: {
        {
            // The inner block ends the transaction object before the results are read back.
            StoreTransaction transaction(*mine);
            QVERIFY(transaction.isActive());
            QVERIFY(StoreStatement(*mine, QStringLiteral("update tQue set userNote = 'undone'")).exec());
            // The other store writes meanwhile: its write is its own, and
            // the rollback below leaves it.
            QVERIFY(StoreStatement(*other, QStringLiteral("create table otherWrote (x text)")).exec());
            QVERIFY(transaction.rollback());
        }
        // The note is null again after the rollback; coalesce turns it into an empty string, so
        // one empty entry means the question is there and unmarked.
        QCOMPARE(column(*mine, QStringLiteral("select coalesce(userNote, '') from tQue")), QStringList{""});
        QVERIFY(column(*other, QStringLiteral("select name from sqlite_master")).contains("otherWrote"));
        // Takes the table away again, but the file's bytes may still differ from before, which is
        // why the hash comparison below leaves this case out.
        QVERIFY(StoreStatement(*other, QStringLiteral("drop table otherWrote")).exec());
        break;
    }
    case Schedule: {
        SyncRow row;
        // Question 1 exists only in the first bank.
        row.questionId = QStringLiteral("1");
        row.type = QStringLiteral("001");
        row.status = QStringLiteral("2");
        row.answer = QStringLiteral("B");
        row.favourite = QStringLiteral("0");
        row.time = QDateTime::currentDateTime().addSecs(-60);
        SyncRecordApplier applier(*mine);
        QCOMPARE(applier.apply(row), SyncRecordApplier::Applied);
        QVERIFY(applier.finish());
        // Read back through a separate object on the file beside the first bank, after finish()
        // has run, so the check sees what reached the file.
        ReviewSchedule written(ReviewSchedule::fileBeside(bankIn(m_mineFolder)));
        QVERIFY(written.open());
        QCOMPARE(written.questionIds(), QVector<int>{1});
        QVERIFY(!QFileInfo::exists(ReviewSchedule::fileBeside(bankIn(m_otherFolder))));
        break;
    }
    }

    // The other store is where it was, and no connection that neither store
    // owns was opened or moved.
    QVERIFY(other->database().isOpen());
    QCOMPARE(other->database().databaseName(), bankIn(m_otherFolder));
    QCOMPARE(column(*other, QStringLiteral("select queId from tQue")), otherQuestions);
    QVERIFY(!column(*other, QStringLiteral("select name from sqlite_master")).contains("onlySource"));
    if (call != Transaction)   // that one wrote on the other store itself
        QCOMPARE(JobsBank::fileHash(bankIn(m_otherFolder)), otherBytes);
    // Each entry is the connection name with its file, so a connection moved to another file shows
    // up as well as a new one.
    QCOMPARE(strangers(), strangersBefore);
}

QTEST_GUILESS_MAIN(TstTwoStores)
#include "tst_twostores.moc"
