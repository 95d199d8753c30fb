/*
 * Runs the upgrade of a user's bank from a newer one and checks what is merged, what is kept, what
 * is reported and how it fails. Both banks are built anew before each test, with contents chosen
 * so that each merge rule leaves a visible trace. The upgrade tests work on the shared store, and
 * the JobsBank queries that follow read the target through it without opening it again. The last
 * two tests need no store: they feed texts to the UpgradeSql helpers that quote names, judge
 * column types and defaults, and accept or refuse table definitions.
 */
#include "JobsBank.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "UpgradeSql.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Holds a double quote and a complete drop statement. Put into SQL without proper quoting, the
// name would end early and the rest would run as statements of its own.
const QString kOddTable = QStringLiteral("x\"y; drop table tQue; --");

// The user's copy: answers, notes and favourites on questions 1..3, a journal
// whose counter (5) runs ahead of its last row (3), exam records, a
// synchronisation value and a table of its own.
QStringList targetRows()
{
    // The order matters for the journal: five rows are inserted and the last two deleted, so its
    // counter stays at 5 while its last row is 3. The next journal row therefore gets number 6,
    // which mergesAndKeeps() expects.
    return {
        "insert into tQueType values (1, 'A1', 'old', 0, 0, 10)",
        "insert into tCate (cateId, cateName, faId) values (1, 'old subject', 0)",
        "insert into tCateList values (10, 1, 1, '', 1)",
        "insert into tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, userStatus, userAnswer, userTime, "
        "userNote, userFav) values (1, 10, 'old1', 'A', 'p1', '0', 1, '3', 'A', '2024-01-01 00:00:00:000', 'mine', '1'), "
        "(2, 10, 'q2', 'B', 'p2', '0', 2, '2', 'C', '2024-01-02 00:00:00:000', null, '0'), "
        "(3, 10, 'q3', 'C', 'p3', '0', 3, '1', 'x', '2024-01-03 00:00:00:000', 'gone', '1')",
        "insert into tQueOpt values (1, 1, 'A', 'old option')",
        "insert into ytQue (queId, cateListId, queText, IsDel) values (501, 50, 'predicted', '0')",
        "insert into tQueLog (queId, type, userAnswer) values (1, '001', 'A'), (2, '001', 'C'), (3, '004', ''), "
        "(3, '005', ''), (3, '005', '')",
        "delete from tQueLog where lsh > 3",
        "insert into ConfigTable values ('ExamTime', '2024-09-01', '', '', '', '0'), ('1', 't', '1', '<p>x</p>', '1/1/0', '1')",
        "insert into sysConfig values ('sysKeMu', '301', ''), ('sysDataSynchronization', '[{\"id\":3}]', 'kept')",
        "create table userExtra (k text, v text)",
        "insert into userExtra values ('mine', 'stays')",
    };
}

// The newer bank: changed, new and vanished questions, a new column with a
// text default, a new table (values with NULL and apostrophes), a table with
// an awkward name, and user rows of its own that must never arrive.
QStringList sourceRows()
{
    // The new column is added first because the question insert further down names it. The awkward
    // table name is quoted by hand here, so the test data does not depend on the quoting helper
    // under test. Question 3 is left out, question 4 is new, and ytQue gets no rows at all.
    return {
        "alter table tQue add column explain2 TEXT DEFAULT 'n''a'",
        "create table newTable (id INTEGER PRIMARY KEY, label TEXT, note TEXT DEFAULT 'x')",
        "insert into newTable values (1, 'it''s', null), (2, '', 'b')",
        QStringLiteral("create table \"%1\" (a TEXT)").arg(QString(kOddTable).replace("\"", "\"\"")),
        QStringLiteral("insert into \"%1\" values ('odd')").arg(QString(kOddTable).replace("\"", "\"\"")),
        "insert into tQueType values (1, 'A1型题', 'new', 0, 0, 40), (6, 'X型题', 'new', 0, 0, 5)",
        "insert into tCate (cateId, cateName, faId) values (1, 'new subject', 0), (2, 'second', 0)",
        "insert into tCateList values (10, 1, 1, '', 1), (20, 2, 6, '', 1)",
        "insert into tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, userStatus, userAnswer, userTime, "
        "userNote, userFav, explain2) values (1, 10, 'new1', 'B', 'it''s new', '0', 1, '0', null, null, null, '0', 'e1'), "
        "(2, 10, 'q2', 'B', 'p2', '0', 2, '0', null, null, null, '0', 'e2'), "
        "(4, 20, 'q4', 'AB', 'p4', '0', 1, '0', null, null, 'theirs', '0', null)",
        "insert into tQueOpt values (1, 1, 'A', 'new A'), (1, 2, 'B', 'new B'), (4, 3, 'A', 'x')",
        "insert into tQueLog (queId, type) values (9, '001')",
        "insert into ConfigTable values ('ExamTime', '2030-01-01', '', '', '', '0')",
        "insert into sysConfig values ('sysKeMu', '302', ''), ('sysTypeISN', 'isn', 'title'), "
        "('sysDataSynchronization', 'theirs', '')",
    };
}

// The tables with several rows are sorted by their key, so two dumps of equal content compare
// equal whatever order the rows are stored in.
const QStringList kDumps{
    "select * from tQue order by queId",
    "select * from ytQue order by queId",
    "select * from tQueOpt order by optId",
    "select * from tQueType order by queTypeId",
    "select * from tCate order by cateId",
    "select * from tCateList order by cateListId",
    "select * from tQueLog order by lsh",
    "select * from ConfigTable order by Key",
    "select * from sysConfig order by key",
    "select * from newTable order by id",
    "select * from userExtra",
    "select name from sqlite_master order by name",
};

// Each query text goes in ahead of its rows, so a mismatch can be traced to the table it belongs
// to. Reads the bank that is open at the moment.
QStringList dump()
{
    QStringList out;
    for (const QString& sql : kDumps)
        out << sql << JobsBank::rows(sql);
    return out;
}

} // namespace

// The folder is a raw pointer created in init() and deleted in cleanup(); the two paths lie inside
// it and are good only between those calls.
class TstUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mergesAndKeeps();
    void progressTexts();
    void failures_data();
    void failures();
    void identifierRules_data();
    void identifierRules();
    void createTexts_data();
    void createTexts();

private:
    TempProgramFolder* m_folder = nullptr;
    QString m_target, m_source;
};

// Also runs before each data row, so a row in failures() may damage its banks without affecting
// the next.
void TstUpgrade::init()
{
    m_folder = new TempProgramFolder;
    m_target = m_folder->filePath(QStringLiteral("BKMedicalDB.db"));
    m_source = m_folder->filePath(QStringLiteral("MedicalDB.db"));
    QString error;
    QVERIFY2(JobsBank::create(m_target, targetRows(), &error), qPrintable(error));
    QVERIFY2(JobsBank::create(m_source, sourceRows(), &error), qPrintable(error));
}

void TstUpgrade::cleanup()
{
    // The shared store outlives each test, so it has to let go of the bank before the folder is
    // removed.
    TestStore::shared()->closeDB();
    delete m_folder;
    m_folder = nullptr;
}

void TstUpgrade::mergesAndKeeps()
{
    SqliteClass* store = TestStore::shared();
    // The target is opened here only to record the journal and the exam records as they were, for
    // comparison after the upgrade.
    QVERIFY(JobsBank::open(m_target));
    const QStringList journal = JobsBank::rows("select * from tQueLog order by lsh");
    const QStringList records = JobsBank::rows("select * from ConfigTable order by Key");
    const QByteArray sourceBytes = JobsBank::fileHash(m_source);

    // Traced by question: 1 had status 3 for answer A, and against the new key B it ends at status
    // 2. Question 2 keeps its key and its status. Question 3 is missing from the source, so it
    // stays with IsDel 1 and takes the new column's default, stored as n'a. Question 4 arrives
    // whole, including the note 'theirs'.
    QCOMPARE(store->upgradeDB(m_target, m_source), 0);

    // Questions: content refreshed by name, the user's columns kept (the
    // answer A judged again against the corrected key B), new ones inserted
    // whole, vanished ones kept and marked.
    QCOMPARE(JobsBank::rows("select queId,queText,answer,prompt,IsDel,userStatus,userAnswer,userTime,userNote,userFav,"
                            "explain2 from tQue order by queId"),
             QStringList({"1|new1|B|it's new|0|2|A|2024-01-01 00:00:00:000|mine|1|e1",
                          "2|q2|B|p2|0|2|C|2024-01-02 00:00:00:000|<null>|0|e2",
                          "3|q3|C|p3|1|1|x|2024-01-03 00:00:00:000|gone|1|n'a",
                          "4|q4|AB|p4|0|0|<null>|<null>|theirs|0|<null>"}));
    // A question table without rows in the source marks every question.
    QCOMPARE(JobsBank::rows("select queId,IsDel from ytQue"), QStringList() << "501|1");

    // Copied tables hold exactly the source's rows, NULL and quotes as they were.
    QCOMPARE(JobsBank::rows("select * from newTable order by id"), QStringList({"1|it's|<null>", "2||b"}));
    // That the table can be read under its full name shows that it was created as one table; that
    // tQue still has rows shows the tail of the name was not run.
    QCOMPARE(JobsBank::rows(QStringLiteral("select * from %1").arg(UpgradeSql::quoteIdentifier(kOddTable))),
             QStringList() << "odd");
    // The target's single 'old option' is gone and the source's three rows stand in its place:
    // this table is replaced, not merged.
    QCOMPARE(JobsBank::rows("select optId,optText from tQueOpt order by optId"),
             QStringList({"1|new A", "2|new B", "3|x"}));
    QCOMPARE(JobsBank::rows("select cateName from tCate order by cateId"), QStringList({"new subject", "second"}));

    // The user's own tables stay, the journal with the new verdict for the
    // next synchronisation; the configuration is the source's but for the
    // synchronisation value.
    QCOMPARE(JobsBank::rows("select * from tQueLog order by lsh"),
             journal + QStringList{"6|1|001|2|A|2024-01-01 00:00:00:000|<null>|<null>"});
    // Both banks have an ExamTime record. The target's 2024-09-01 stays and the source's
    // 2030-01-01 does not arrive.
    QCOMPARE(JobsBank::rows("select * from ConfigTable order by Key"), records);
    // sysKeMu goes from 301 to 302 and sysTypeISN is new, while the synchronisation row keeps both
    // its value and its memo.
    QCOMPARE(JobsBank::rows("select key,value,memo from sysConfig order by key"),
             QStringList({"sysDataSynchronization|[{\"id\":3}]|kept", "sysKeMu|302|", "sysTypeISN|isn|title"}));
    // A table the source does not have is left alone, not dropped.
    QCOMPARE(JobsBank::rows("select * from userExtra"), QStringList() << "mine|stays");
    QCOMPARE(JobsBank::one("select count(*) from sqlite_master where type = 'index' and name = 'idx_tQue_cateListId'"),
             QStringLiteral("1"));
    // The journal's counter did not run backwards.
    QCOMPARE(JobsBank::one("select seq from sqlite_sequence where name = 'tQueLog'"), QStringLiteral("6"));

    // The source is only read: its bytes are the same after the upgrade.
    QCOMPARE(JobsBank::fileHash(m_source), sourceBytes);

    // A second run changes nothing.
    const QStringList once = dump();
    // The status of question 1 now agrees with the key, so it must not be judged a second time;
    // another journal row would show up in the dump.
    QCOMPARE(store->upgradeDB(m_target, m_source), 0);
    QCOMPARE(dump(), once);
    QCOMPARE(JobsBank::fileHash(m_source), sourceBytes);
}

// Checks the reports made through sendCopyTable, whose arguments are two numbers and the text. The
// spy is attached before the call, so the first report is caught too.
void TstUpgrade::progressTexts()
{
    SqliteClass* store = TestStore::shared();
    QSignalSpy progress(store, &SqliteClass::sendCopyTable);
    QCOMPARE(store->upgradeDB(m_target, m_source), 0);

    QStringList texts;
    for (const QList<QVariant>& p : qAsConst(progress))
        texts << p.at(2).toString();
    QCOMPARE(texts.first(), QStringLiteral("获取数据库中所有表及字段"));
    QCOMPARE(progress.first().at(1).toInt(), 0);
    // These must occur in this order, but other reports may lie between them, so the test does not
    // fix the whole sequence.
    const QStringList expected{
        "对比数据库中[0]表及字段", "插入新的[tQue]表及字段", "插入新的[newTable]表及字段", "插入数据表[0]条数据",
        "正在存储数据表的所有数据...", "更新数据表[0]条数据", "插入数据表[2]条数据", "比较数据表[2]数据",
        "删除数据表[0]数据",
    };
    int from = 0;
    for (const QString& text : expected) {
        // The search resumes at the last match, not after it. As the expected texts are all
        // different, each one still has to be found further on.
        const int at = texts.indexOf(text, from);
        QVERIFY2(at >= 0, qPrintable(text));
        from = at;
    }
    // The schema change reports the work items: tQue's new column and the
    // two new tables.
    for (const QList<QVariant>& p : qAsConst(progress)) {
        if (p.at(2).toString().startsWith(QStringLiteral("插入新的")))
            QCOMPARE(p.at(0).toInt(), 3);
    }

    // Without this the reports of the first run would still be in the spy and fail the check
    // below. In the second run the target already has the column and both tables, so no schema
    // change may be reported.
    progress.clear();
    QCOMPARE(store->upgradeDB(m_target, m_source), 0);
    for (const QList<QVariant>& p : qAsConst(progress))
        QVERIFY(!p.at(2).toString().startsWith(QStringLiteral("插入新的")));
}

// Each row spoils one thing: extra statements for the target, extra statements for the source, or
// the source file removed. The last column is a piece of text the reason must contain.
void TstUpgrade::failures_data()
{
    QTest::addColumn<QStringList>("targetExtra");
    QTest::addColumn<QStringList>("sourceExtra");
    QTest::addColumn<bool>("removeSource");
    // What the call's own reason names.
    QTest::addColumn<QString>("reason");

    QTest::newRow("source without sysConfig") << QStringList() << QStringList{"drop table sysConfig"} << false
                                              << "sysConfig";
    QTest::newRow("source missing") << QStringList() << QStringList() << true << "database not open";
    // The trigger lets the target reject the insert of an option, so the failure comes from the
    // middle of the copying and not from opening a file.
    QTest::newRow("target refuses a row")
        << QStringList{"create trigger boom before insert on tQueOpt begin select raise(abort, 'refused'); end"}
        << QStringList() << false << "refused";
    // The same for the other way of writing: refreshing a question that is already there is an
    // update, not an insert.
    QTest::newRow("target refuses a refresh")
        << QStringList{"create trigger boom before update on tQue begin select raise(abort, 'refused'); end"}
        << QStringList() << false << "refused";
    // The declared type contains an apostrophe, which isSafeDeclaredType() refuses, so the upgrade
    // has to give up on this column and say so.
    QTest::newRow("new column of an odd type")
        << QStringList() << QStringList{"alter table tCate add column odd \"a'b\""} << false << "不支持的字段类型";
}

void TstUpgrade::failures()
{
    QFETCH(QStringList, targetExtra);
    QFETCH(QStringList, sourceExtra);
    QFETCH(bool, removeSource);
    QFETCH(QString, reason);

    QString error;
    if (!targetExtra.isEmpty())
        QVERIFY2(JobsBank::create(m_target, targetExtra, &error, false), qPrintable(error));
    if (!sourceExtra.isEmpty())
        QVERIFY2(JobsBank::create(m_source, sourceExtra, &error, false), qPrintable(error));
    if (removeSource)
        QVERIFY(QFile::remove(m_source));

    SqliteClass* store = TestStore::shared();
    QString why;
    QCOMPARE(store->upgradeDB(m_target, m_source, &why), -1);
    // The reason must be the failure's own text, without the "[Error:]" mark.
    QVERIFY2(!why.contains(QStringLiteral("[Error:]")) && why.contains(reason), qPrintable(why));
    // A missing source is never created by opening it.
    QCOMPARE(QFile::exists(m_source), !removeSource);
}

// Plain literals (text, number, NULL, blob) pass through unchanged. What is not a single literal
// is turned into a text literal, so it is stored as text and not evaluated.
void TstUpgrade::identifierRules_data()
{
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("expression");

    QTest::newRow("text") << "'abc'" << "'abc'";
    QTest::newRow("text with quote") << "'n''a'" << "'n''a'";
    QTest::newRow("number") << "-1.5e3" << "-1.5e3";
    QTest::newRow("null") << "NULL" << "NULL";
    QTest::newRow("blob") << "X'0aff'" << "X'0aff'";
    QTest::newRow("expression") << "(1+2)" << "'(1+2)'";
    QTest::newRow("clock") << "CURRENT_TIMESTAMP" << "'CURRENT_TIMESTAMP'";
    // It starts like a text literal but goes on after the closing quote. The whole is therefore
    // quoted: each apostrophe is doubled and a pair is put around it, so 'a' becomes '''a'' at the
    // front.
    QTest::newRow("broken text") << "'a' || (select 1)" << "'''a'' || (select 1)'";
}

void TstUpgrade::identifierRules()
{
    QFETCH(QString, defaultText);
    QFETCH(QString, expression);
    QCOMPARE(UpgradeSql::defaultExpression(defaultText), expression);

    // An identifier is wrapped in double quotes and a quote inside it is doubled: a"b becomes
    // "a""b".
    QCOMPARE(UpgradeSql::quoteIdentifier("a\"b"), QStringLiteral("\"a\"\"b\""));
    QVERIFY(UpgradeSql::isSafeDeclaredType("VARCHAR(10, 2)"));
    // SQLite allows a column without a type, so an empty one has to pass.
    QVERIFY(UpgradeSql::isSafeDeclaredType(""));
    QVERIFY(!UpgradeSql::isSafeDeclaredType("TEXT; drop table tQue"));
    QVERIFY(!UpgradeSql::isSafeDeclaredType("a'b"));
    // A refused type gives an empty statement, so a caller has to test for that before running it.
    QVERIFY(UpgradeSql::addColumnStatement("t", "c", "TEXT--", "").isEmpty());
}

// The definition is accepted only if it is one CREATE TABLE statement for the expected name. The
// rows cover the ways SQLite lets a name be written and the texts that only look like such a
// statement.
void TstUpgrade::createTexts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("plain") << "CREATE TABLE newTable (id INTEGER)" << "newTable" << true;
    // Keywords and names are compared without regard to case, as SQLite does.
    QTest::newRow("case and blanks") << "  create table\n NEWTABLE(id)" << "newTable" << true;
    // The doubled quote is undone before comparing: "x""y" stands for x"y.
    QTest::newRow("quoted") << "CREATE TABLE \"x\"\"y\" (a)" << "x\"y" << true;
    QTest::newRow("bracketed") << "CREATE TABLE [my table] (a)" << "my table" << true;
    QTest::newRow("if not exists") << "CREATE TABLE IF NOT EXISTS t (a)" << "t" << true;
    // A semicolon inside quotes does not end the statement; compare the row with a second
    // statement below.
    QTest::newRow("semicolon in a default") << "CREATE TABLE t (a DEFAULT ';')" << "t" << true;
    QTest::newRow("other table") << "CREATE TABLE other (a)" << "t" << false;
    // A schema in front is refused even though the table name after it matches.
    QTest::newRow("other schema") << "CREATE TABLE main.t (a)" << "t" << false;
    QTest::newRow("a second statement") << "CREATE TABLE t (a); DROP TABLE tQue" << "t" << false;
    QTest::newRow("a view") << "CREATE VIEW t AS SELECT 1" << "t" << false;
    QTest::newRow("a trigger") << "CREATE TRIGGER t AFTER INSERT ON x BEGIN SELECT 1; END" << "t" << false;
    // With the quote left open, the end of the statement cannot be determined, so the text is
    // refused.
    QTest::newRow("unclosed quote") << "CREATE TABLE t (a DEFAULT 'x)" << "t" << false;
}

void TstUpgrade::createTexts()
{
    QFETCH(QString, sql);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(UpgradeSql::createsTable(sql, name), accepted);
}

QTEST_GUILESS_MAIN(TstUpgrade)
#include "tst_upgrade.moc"
