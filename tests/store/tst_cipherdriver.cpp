/*
 * Drives VSQLiteCipherDriver through Qt's own SQL classes, checking values, cursor movement and
 * the exact error texts, codes and types that callers get. Every case opens a DriverConnection on
 * a file in a folder that init makes anew, and runs its queries on the handle from db(). Where a
 * keyed file must exist beforehand, BankFixture writes it before the connection opens. Queries are
 * declared after their connection, so they are destroyed before it is removed from Qt's list.
 */
#include "BankFixture.h"
#include "ConfigFile.h"
#include "TempProgramFolder.h"
#include "VSQLiteCipherDriver.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtTest>

#include <memory>

// One connection of the cipher driver per test case, in its own program
// folder.
class DriverConnection
{
public:
    // Opening may fail without stopping the test: the result is kept in opened, since some cases
    // expect a refusal and then read the error.
    explicit DriverConnection(const QString& file, const QString& password = QStringLiteral("k"),
                              const QString& options = QString())
    {
        // The counter keeps names apart, for instance driver-test-1 and driver-test-2, because
        // addDatabase replaces a connection of the same name and a case may hold two at once.
        static int serial = 0;
        name = QStringLiteral("driver-test-%1").arg(++serial);
        QSqlDatabase db = QSqlDatabase::addDatabase(new VSQLiteCipherDriver(nullptr), name);
        db.setDatabaseName(file);
        db.setPassword(password);
        db.setConnectOptions(options);
        opened = db.open();
    }
    ~DriverConnection()
    {
        // No QSqlDatabase is stored as a member; the temporary one is gone by the end of this
        // statement, so removeDatabase finds no handle of this class still in use.
        db().close();
        QSqlDatabase::removeDatabase(name);
    }
    // The false stops Qt from opening a closed connection on lookup. Otherwise a test asking for
    // the error of a failed open, or whether the connection is closed, would reopen it by asking.
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }

    QString name;
    bool opened = false;
};

class TstCipherDriver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openAndKeying_data();
    void openAndKeying();
    void emptyNameAndReopen();
    void multipleStatements_data();
    void multipleStatements();
    void firstRowFetchedByExec();
    void caches_data();
    void caches();
    void valueTypes();
    void emptySelectRecord();
    void parameters_data();
    void parameters();
    void lastInsertId_data();
    void lastInsertId();
    void transactions();
    void tablesAndRecord();
    void closeFinalizesLiveResults();
    void translatedTexts();

private:
    // Replaced before each test function and each data row, so bank.db is absent until the case
    // creates it.
    std::unique_ptr<TempProgramFolder> m_folder;
    QString file(const QString& name = QStringLiteral("bank.db")) const { return m_folder->filePath(name); }
};

void TstCipherDriver::init()
{
    m_folder.reset(new TempProgramFolder);
    QVERIFY(m_folder->isValid());
}

void TstCipherDriver::cleanup()
{
    // Runs after the test function has returned, when its local connections are closed and the
    // files are no longer in use.
    m_folder.reset();
}

void TstCipherDriver::openAndKeying_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("opens");

    QTest::newRow("missing file is created") << QString() << false << true;
    QTest::newRow("read-only, missing file") << QStringLiteral("QSQLITE_OPEN_READONLY") << false << false;
    // The blanks and the trailing semicolon have to be stripped. An option not recognised would be
    // ignored like FOO below, and the missing file would be created instead of refused.
    QTest::newRow("read-only, blanks around") << QStringLiteral(" QSQLITE_OPEN_READONLY ; ") << false << false;
    QTest::newRow("read-only, existing file") << QStringLiteral("QSQLITE_OPEN_READONLY") << true << true;
    // A timeout that cannot be read as a number does not make the opening fail.
    QTest::newRow("busy timeout not a number") << QStringLiteral("QSQLITE_BUSY_TIMEOUT = x1") << false << true;
    QTest::newRow("unknown options ignored") << QStringLiteral(";;FOO=1;QSQLITE_BUSY_TIMEOUT= 100") << false << true;
}

void TstCipherDriver::openAndKeying()
{
    QFETCH(QString, options);
    QFETCH(bool, fileExists);
    QFETCH(bool, opens);
    if (fileExists)
        QVERIFY(BankFixture::run(file(), {QStringLiteral("create table t (a integer)")}));

    DriverConnection c(file(), QStringLiteral("k"), options);
    QCOMPARE(c.opened, opens);
    if (!opens) {
        // db() returns another handle to the same driver, so the error of the failed open can
        // still be read here.
        const QSqlError e = c.db().lastError();
        QCOMPARE(e.driverText(), QStringLiteral("Error opening database"));
        QCOMPARE(e.type(), QSqlError::ConnectionError);
        QCOMPARE(e.nativeErrorCode(), QStringLiteral("-1"));
        QVERIFY(!e.databaseText().isEmpty());
        QVERIFY(c.db().isOpenError());
        // Both refused rows start without a file, so this shows that a read-only open leaves none
        // behind.
        QVERIFY(!QFile::exists(file()));
        return;
    }
    // SQLite reads no page while opening; the first select has to read the header, which is where
    // a wrong key would show.
    QSqlQuery q(c.db());
    QVERIFY2(q.exec(QStringLiteral("select count(*) from sqlite_master")), qPrintable(q.lastError().text()));
}

void TstCipherDriver::emptyNameAndReopen()
{
    {
        // An empty file name is refused without recording an error, unlike the refusals in
        // openAndKeying, so isOpenError stays false as well.
        DriverConnection c{QString()};
        QVERIFY(!c.opened);
        QVERIFY(!c.db().lastError().isValid());
        QVERIFY(!c.db().isOpenError());
    }
    QVERIFY(BankFixture::run(file(), {QStringLiteral("create table t (a text)"),
                                      QStringLiteral("insert into t values ('keyed')")}));
    // Any non-empty password selects the configured key; one blank too.
    DriverConnection c(file(), QStringLiteral(" "));
    // The file was written by BankFixture and the password here is a blank, so reading the row
    // back proves that the password's own text is not the key.
    QVERIFY(c.opened);
    QSqlQuery q(c.db());
    QVERIFY2(q.exec(QStringLiteral("select a from t")), qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("keyed"));
    // Opening again closes first.
    QVERIFY(c.db().open());
    // The first query still stood on its row when open was called again; the reopened connection
    // has to be keyed anew for this select to work.
    QSqlQuery again(c.db());
    QVERIFY(again.exec(QStringLiteral("select a from t")));

    // Without a password the keyed file does not read.
    DriverConnection plain(file(), QString());
    // Opening succeeds even so, because the file is first read by a statement; the missing key
    // shows only at exec.
    QVERIFY(plain.opened);
    QSqlQuery p(plain.db());
    QVERIFY(!p.exec(QStringLiteral("select a from t")));
    QCOMPARE(p.lastError().driverText(), QStringLiteral("Unable to execute statement"));
    // 26 is SQLITE_NOTADB: without the key the header does not look like that of a database.
    QCOMPARE(p.lastError().nativeErrorCode(), QStringLiteral("26"));
    QCOMPARE(p.lastError().databaseText(), QStringLiteral("file is encrypted or is not a database"));
    QCOMPARE(p.lastError().type(), QSqlError::StatementError);
}

void TstCipherDriver::multipleStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("ok");
    QTest::newRow("two statements") << QStringLiteral("select 1; select 2") << false;
    // Only blanks follow the first statement, so nothing is left over that would count as a second
    // one.
    QTest::newRow("trailing semicolon and blanks") << QStringLiteral("select 1;  \n ") << true;
    QTest::newRow("one statement") << QStringLiteral("select 1") << true;
}

void TstCipherDriver::multipleStatements()
{
    QFETCH(QString, sql);
    QFETCH(bool, ok);
    DriverConnection c(file());
    QSqlQuery q(c.db());
    QCOMPARE(q.exec(sql), ok);
    if (!ok) {
        QCOMPARE(q.lastError().driverText(), QStringLiteral("Unable to execute multiple statements at a time"));
        // 21 is SQLITE_MISUSE, reported by the driver although each of the two statements is valid
        // by itself.
        QCOMPARE(q.lastError().nativeErrorCode(), QStringLiteral("21"));
        QCOMPARE(q.lastError().type(), QSqlError::StatementError);
    }
}

void TstCipherDriver::firstRowFetchedByExec()
{
    // The smallest 64-bit integer has no positive counterpart, so abs overflows. It is written as
    // -9223372036854775807 - 1 because 9223372036854775808 alone would be read as a floating-point
    // number.
    DriverConnection c(file());
    QSqlQuery q(c.db());
    // The overflow happens when the first row is computed: exec sees it.
    QVERIFY(!q.exec(QStringLiteral("select abs(-9223372036854775807 - 1)")));
    QCOMPARE(q.lastError().driverText(), QStringLiteral("Unable to fetch row"));
    // A failed fetch is reported as a ConnectionError, whereas a statement that cannot be executed
    // gives a StatementError.
    QCOMPARE(q.lastError().type(), QSqlError::ConnectionError);
    QVERIFY(!q.isActive());

    QVERIFY(q.exec(QStringLiteral("select 7")));
    QVERIFY(q.isActive());
    QVERIFY(q.isSelect());
    // exec has already computed the first row, yet the position must stay before it; next then
    // hands out that row instead of skipping it.
    QCOMPARE(q.at(), int(QSql::BeforeFirstRow));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 7);
    QVERIFY(!q.next());
}

void TstCipherDriver::caches_data()
{
    QTest::addColumn<bool>("forwardOnly");
    QTest::addColumn<int>("rows");
    QTest::newRow("scrollable, past the first room") << false << 300;
    QTest::newRow("forward-only") << true << 300;
    QTest::newRow("scrollable, one row") << false << 1;
    QTest::newRow("forward-only, one row") << true << 1;
}

void TstCipherDriver::caches()
{
    QFETCH(bool, forwardOnly);
    QFETCH(int, rows);
    DriverConnection c(file());
    QSqlQuery setup(c.db());
    QVERIFY(setup.exec(QStringLiteral("create table t (n integer, s text)")));
    // One transaction around the loop spares a commit to disk for each of the up to 300 inserts.
    QVERIFY(c.db().transaction());
    QSqlQuery ins(c.db());
    QVERIFY(ins.prepare(QStringLiteral("insert into t values (?, ?)")));
    for (int i = 0; i < rows; ++i) {
        // exec resets the bind position, so each round starts again at the first placeholder.
        ins.addBindValue(i);
        ins.addBindValue(QStringLiteral("行%1").arg(i));
        QVERIFY(ins.exec());
    }
    QVERIFY(c.db().commit());

    QSqlQuery q(c.db());
    q.setForwardOnly(forwardOnly);
    QVERIFY(q.exec(QStringLiteral("select n, s from t order by n")));
    int seen = 0;
    while (q.next()) {
        QCOMPARE(q.value(0).toInt(), seen);
        QCOMPARE(q.value(1).toString(), QStringLiteral("行%1").arg(seen));
        ++seen;
    }
    QCOMPARE(seen, rows);
    // The driver does not know the number of rows in advance, and size stays -1 even after all
    // have been read.
    QCOMPARE(q.size(), -1);

    QVERIFY(q.exec(QStringLiteral("select n from t order by n")));
    // 300 rows give 150, a jump forward over unread rows; one row gives 0, where there is nothing
    // before to go back to.
    const int mid = rows / 2;
    QVERIFY(q.seek(mid));
    QCOMPARE(q.value(0).toInt(), mid);
    QVERIFY(!q.value(1).isValid());   // outside the columns
    if (forwardOnly) {
        // From row 150 a forward-only result must refuse to go back. With a single row mid is 0
        // and either answer is accepted.
        QVERIFY(!q.previous() || mid == 0);
        QVERIFY(!q.first() || mid == 0);
    } else if (mid > 0) {
        QVERIFY(q.previous());
        QCOMPARE(q.value(0).toInt(), mid - 1);
        QVERIFY(q.first());
        QCOMPARE(q.value(0).toInt(), 0);
    }
    // Executed again because a forward-only result cannot return to rows it has passed.
    QVERIFY(q.exec(QStringLiteral("select n from t order by n")));
    // With no row count to rely on, the end is found by reading up to it; at must then give the
    // index of the last row, 299 for 300 rows.
    QVERIFY(q.last());
    QCOMPARE(q.value(0).toInt(), rows - 1);
    QCOMPARE(q.at(), rows - 1);
    QVERIFY(!q.next());
    // Beyond the end, 305 for 300 rows, seek fails. A scrollable result must still find its first
    // and last rows afterwards.
    QVERIFY(!q.seek(rows + 5));
    if (!forwardOnly) {
        QVERIFY(q.seek(0));
        QCOMPARE(q.value(0).toInt(), 0);
        QVERIFY(q.last());
        QCOMPARE(q.value(0).toInt(), rows - 1);
    }
}

void TstCipherDriver::valueTypes()
{
    DriverConnection c(file());
    QSqlQuery q(c.db());
    QVERIFY(q.exec(QStringLiteral("select 5000000000, 7, null, 1.5, x'00ff', '文本'")));
    QVERIFY(q.next());
    // Integers arrive as 64-bit whatever their size: 7 has the same type as 5000000000.
    QCOMPARE(q.value(0).userType(), int(QMetaType::LongLong));
    QCOMPARE(q.value(0).toLongLong(), Q_INT64_C(5000000000));
    QCOMPARE(q.value(1).userType(), int(QMetaType::LongLong));
    // A null still carries a type, that of a string, so callers have to ask isNull and not look at
    // the type.
    QCOMPARE(q.value(2).userType(), int(QMetaType::QString));
    QVERIFY(q.value(2).isNull());
    QVERIFY(q.isNull(2));
    QCOMPARE(q.value(3).userType(), int(QMetaType::Double));
    // The length is given because the first byte is zero, where a plain C string would end.
    QCOMPARE(q.value(4).toByteArray(), QByteArray("\x00\xff", 2));
    QCOMPARE(q.value(5).toString(), QStringLiteral("文本"));
    QCOMPARE(q.size(), -1);

    // Set before exec, which already fetches the first row. Under this policy 2.75 becomes the int
    // 2: the fraction is cut off, not rounded.
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionInt32);
    QVERIFY(q.exec(QStringLiteral("select 2.75")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).userType(), int(QMetaType::Int));
    QCOMPARE(q.value(0).toInt(), 2);
}

void TstCipherDriver::emptySelectRecord()
{
    DriverConnection c(file());
    QSqlQuery q(c.db());
    // With no row to look at, the field types can only come from these declarations: varchar(5)
    // gives a string, numeric(4,2) a double.
    QVERIFY(q.exec(QStringLiteral("create table t (a integer, b real, c blob, d varchar(5), e numeric(4,2))")));
    QVERIFY(q.exec(QStringLiteral("select a, b, c, d, e, 1 as f, t.a as \"g\" from t")));
    QVERIFY(q.isActive());
    QVERIFY(q.isSelect());
    const QSqlRecord r = q.record();
    QCOMPARE(r.count(), 7);
    QCOMPARE(r.field(0).type(), QVariant::Int);
    QCOMPARE(r.field(1).type(), QVariant::Double);
    QCOMPARE(r.field(2).type(), QVariant::ByteArray);
    QCOMPARE(r.field(3).type(), QVariant::String);
    QCOMPARE(r.field(4).type(), QVariant::Double);
    QCOMPARE(r.field(5).type(), QVariant::Invalid);   // no declared type, no row
    // The alias comes back without the quotes it was written in.
    QCOMPARE(r.fieldName(6), QStringLiteral("g"));
    QVERIFY(!q.next());

    // A statement without columns leaves the query active but not a select, with an empty record;
    // its effect shows in numRowsAffected.
    QVERIFY(q.exec(QStringLiteral("insert into t (a) values (1)")));
    QVERIFY(q.isActive());
    QVERIFY(!q.isSelect());
    QVERIFY(q.record().isEmpty());
    QCOMPARE(q.numRowsAffected(), 1);
}

void TstCipherDriver::parameters_data()
{
    // The statement has one placeholder, so only lists of exactly one value may pass.
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("ok");
    QTest::newRow("too many") << QVariantList{1, 2} << false;
    QTest::newRow("too few") << QVariantList{} << false;
    QTest::newRow("null") << QVariantList{QVariant()} << true;
    QTest::newRow("int") << QVariantList{42} << true;
    QTest::newRow("64-bit") << QVariantList{Q_INT64_C(-5000000000)} << true;
    QTest::newRow("double") << QVariantList{2.5} << true;
    // Both kinds of quotes come back unchanged because the value is bound and not pasted into the
    // statement.
    QTest::newRow("text") << QVariantList{QStringLiteral("带'引号\"的文本")} << true;
    QTest::newRow("blob") << QVariantList{QByteArray("\x01\x00\x02", 3)} << true;
}

void TstCipherDriver::parameters()
{
    QFETCH(QVariantList, values);
    QFETCH(bool, ok);
    DriverConnection c(file());
    QSqlQuery q(c.db());
    QVERIFY(q.prepare(QStringLiteral("select ?")));
    for (const QVariant& v : values)
        q.addBindValue(v);
    QCOMPARE(q.exec(), ok);
    if (!ok) {
        QCOMPARE(q.lastError().driverText(), QStringLiteral("Parameter count mismatch"));
        QCOMPARE(q.lastError().databaseText(), QString());
        QCOMPARE(q.lastError().type(), QSqlError::StatementError);
        // Has to leave here: the row "too few" has an empty list, on which first below must not be
        // called.
        return;
    }
    QVERIFY(q.next());
    const QVariant in = values.first();
    const QVariant out = q.value(0);
    // Types may change on the way, an int 42 returning as a 64-bit integer, so numbers and text
    // are compared as strings. Blobs are compared as bytes, since the zero byte inside must
    // survive.
    if (in.isNull())
        QVERIFY(out.isNull());
    else if (in.userType() == QMetaType::QByteArray)
        QCOMPARE(out.toByteArray(), in.toByteArray());
    else
        QCOMPARE(out.toString(), in.toString());
}

void TstCipherDriver::lastInsertId_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("valid");
    QTest::newRow("insert") << QStringLiteral("insert into t (v) values ('x')") << true;
    QTest::newRow("select on a fresh connection") << QStringLiteral("select * from t") << false;
}

void TstCipherDriver::lastInsertId()
{
    QFETCH(QString, sql);
    QFETCH(bool, valid);
    // The existing id 41 makes the next one 42. It was inserted before this connection opened and
    // does not count as its insert, so the row that only selects must get an invalid id.
    QVERIFY(BankFixture::run(file(), {QStringLiteral("create table t (id integer primary key, v text)"),
                                      QStringLiteral("insert into t values (41, 'a')")}));
    DriverConnection c(file());
    QSqlQuery q(c.db());
    QVERIFY(q.exec(sql));
    QCOMPARE(q.lastInsertId().isValid(), valid);
    if (valid)
        QCOMPARE(q.lastInsertId().toLongLong(), Q_INT64_C(42));
}

void TstCipherDriver::transactions()
{
    DriverConnection c(file());
    QSqlQuery q(c.db());
    QVERIFY(q.exec(QStringLiteral("create table t (a integer)")));
    QVERIFY(c.db().transaction());
    QVERIFY(q.exec(QStringLiteral("insert into t values (1)")));
    QVERIFY(c.db().rollback());
    QVERIFY(c.db().transaction());
    // The same query works on after the rollback, in a new transaction.
    QVERIFY2(q.exec(QStringLiteral("insert into t values (2)")), qPrintable(q.lastError().text()));
    QVERIFY(c.db().commit());
    // Joins all remaining rows into one string: 2 alone means that the first insert was undone;
    // had it stayed, 1 would appear too.
    QVERIFY(q.exec(QStringLiteral("select group_concat(a) from t")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("2"));

    // No transaction is open any more, so the engine refuses, and its own message must reach
    // databaseText.
    QVERIFY(!c.db().commit());
    const QSqlError e = c.db().lastError();
    QCOMPARE(e.driverText(), QStringLiteral("Unable to commit transaction"));
    QCOMPARE(e.type(), QSqlError::TransactionError);
    QVERIFY(!e.databaseText().isEmpty());
}

void TstCipherDriver::tablesAndRecord()
{
    DriverConnection c(file());
    QSqlQuery q(c.db());
    // The table's name is my"t. Inside SQL the quote is doubled; the calls below take and return
    // the name with a single one.
    QVERIFY(q.exec(QStringLiteral("create table \"my\"\"t\" (id integer primary key, name text not null default 'n')")));
    QVERIFY(q.exec(QStringLiteral("create view v as select 1")));
    QCOMPARE(c.db().tables(QSql::Tables), QStringList{QStringLiteral("my\"t")});
    QCOMPARE(c.db().tables(QSql::Views), QStringList{QStringLiteral("v")});
    QCOMPARE(c.db().tables(QSql::SystemTables), QStringList{QStringLiteral("sqlite_master")});
    const QSqlRecord r = c.db().record(QStringLiteral("my\"t"));
    QCOMPARE(r.count(), 2);
    // An integer primary key is SQLite's row id, which the engine fills in when no value is given.
    QVERIFY(r.field(0).isAutoValue());
    QCOMPARE(r.field(1).requiredStatus(), QSqlField::Required);
    // The default is the SQL text as declared, quotes included, not the bare value n.
    QCOMPARE(r.field(1).defaultValue().toString(), QStringLiteral("'n'"));
    QCOMPARE(c.db().primaryIndex(QStringLiteral("my\"t")).count(), 1);
    // A dot separates schema and table, each quoted for itself, and an inner quote is doubled. A
    // name already in quotes, as in the next check, is left alone to avoid quoting it twice.
    QCOMPARE(c.db().driver()->escapeIdentifier(QStringLiteral("main.t\"x"), QSqlDriver::TableName),
             QStringLiteral("\"main\".\"t\"\"x\""));
    QCOMPARE(c.db().driver()->escapeIdentifier(QStringLiteral("\"done\""), QSqlDriver::TableName),
             QStringLiteral("\"done\""));
    QVERIFY(c.db().driver()->handle().isValid());
    // Callers that take the raw handle out of the variant depend on this type name.
    QCOMPARE(QByteArray(c.db().driver()->handle().typeName()), QByteArray("sqlite3*"));
}

void TstCipherDriver::closeFinalizesLiveResults()
{
    DriverConnection c(file());
    QSqlQuery q(c.db());
    QVERIFY(q.exec(QStringLiteral("select 1 union all select 2")));
    QVERIFY(q.next());
    // The query still holds a statement with a second row to come. SQLite refuses to close a
    // connection with unfinalized statements, so the driver must finalize it first; the empty
    // error below shows that closing succeeded.
    c.db().close();
    QVERIFY(!c.db().isOpen());
    QVERIFY(!c.db().lastError().isValid());
    // The result outlives the connection; reusing it fails cleanly.
    QVERIFY(!q.exec(QStringLiteral("select 1")));
    // The same query object becomes usable again with the connection, without being created anew.
    QVERIFY(c.db().open());
    QVERIFY(q.exec(QStringLiteral("select 3")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 3);
}

void TstCipherDriver::translatedTexts()
{
    // Qt's Chinese translation knows the result texts under "QSQLiteResult".
    QTranslator translator;
    if (!translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QSKIP("Qt's Chinese translation is not installed");
    // Installed before the statements run, because the driver's texts are translated when the
    // error is made.
    QCoreApplication::installTranslator(&translator);
    DriverConnection c(file());
    QSqlQuery q(c.db());
    // Results are only collected while the translator is installed and checked after its removal,
    // since a failing check returns from the function at once.
    const bool failed = !q.exec(QStringLiteral("select * from nosuchtable"));
    const QString prepareText = q.lastError().driverText();
    q.exec(QStringLiteral("select 1; select 2"));
    const QString multipleText = q.lastError().driverText();
    QCoreApplication::removeTranslator(&translator);

    QVERIFY(failed);
    QVERIFY2(prepareText != QLatin1String("Unable to execute statement") && !prepareText.isEmpty(),
             qPrintable(prepareText));
    // Older translations lack this one; Debian's has it.
    QVERIFY2(multipleText != QLatin1String("Unable to execute multiple statements at a time"),
             qPrintable(multipleText));
}

QTEST_GUILESS_MAIN(TstCipherDriver)
#include "tst_cipherdriver.moc"
