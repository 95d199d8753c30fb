/*
 * Creates a small question bank from a fixed list of SQL statements and reads back the exam
 * records kept in it. write() only produces the database file; open() calls it, opens the result
 * in the shared store and loads the question types. The other helpers query the connection of the
 * store they are given, so that store must already be open.
 */
#include "TestStore.h"
#include "ViewerBank.h"

#include "BankFixture.h"
#include "ConfigFile.h"
#include "SqliteClass.h"

#include <QDir>
#include <QSqlQuery>
#include <QVariant>

namespace ViewerBank {

namespace {

// Makes an SQL string literal by doubling the single quotes inside it, so a'b becomes 'a''b'. The
// text is taken by value because replace() changes it in place.
QString quoted(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

bool write(const QString& programFolder, const QStringList& outline, const QStringList& extraStatements)
{
    const QString dataFolder = programFolder + QStringLiteral("/data");
    // Missing parent folders are created too, and a folder that already exists is no error.
    QDir().mkpath(dataFolder);
    // A table's create statement has to stay ahead of its rows. The inserts name no columns, so a
    // column added to a table needs a value at the same position in its rows, including those that
    // tests pass as extra statements.
    QStringList statements = {
        QStringLiteral("create table tQueType (queTypeId integer, queTypeName text, memo text, "
                       "v3 integer, v4 integer, exam_count integer)"),
        QStringLiteral("insert into tQueType values (1, 'A1型题', 'A1说明', 0, 1, 40)"),
        QStringLiteral("insert into tQueType values (3, 'A3型题', 'A3说明', 0, 1, 10)"),
        QStringLiteral("create table tCate (cateId integer, cateName text, faId integer, ord integer, "
                       "choose text, c5 text, c6 text, c7 text, c8 text)"),
        QStringLiteral("insert into tCate values (5, '第一节', 0, 1, '1', '', '', '', '')"),
        QStringLiteral("insert into tCate values (6, '第二节', 0, 2, '1', '', '', '', '')"),
        QStringLiteral("create table tCateList (cateListId integer, cateId integer, queTypeId integer, "
                       "publicQueText text, ord integer)"),
        QStringLiteral("insert into tCateList values (50, 5, 1, '', 1)"),
        QStringLiteral("insert into tCateList values (51, 5, 3, '共用题干', 2)"),
        QStringLiteral("insert into tCateList values (60, 6, 3, '', 1)"),
        QStringLiteral("create table tQue (queId integer primary key, cateListId integer, queText text, "
                       "answer text, prompt text, IsDel text, ord integer, userStatus text, "
                       "userAnswer text, userTime text, userNote text, userFav text)"),
        QStringLiteral("insert into tQue values (501, 50, '单题<b>', 'A', '', '0', 1, '0', '', '', '', '0')"),
        QStringLiteral("insert into tQue values (511, 51, '组题一', 'B', '解析一', '0', 1, '0', '', '', '', '0')"),
        QStringLiteral("insert into tQue values (512, 51, '组题二', 'C', '', '0', 2, '0', '', '', '', '0')"),
        QStringLiteral("insert into tQue values (513, 51, '组题三', 'D', '解析三', '0', 3, '0', '', '', '', '0')"),
        QStringLiteral("insert into tQue values (601, 60, '第二节题', 'E', '', '0', 1, '0', '', '', '', '0')"),
        QStringLiteral("create table tQueOpt (queId integer, optId integer, optName text, optText text)"),
        QStringLiteral("insert into tQueOpt values (501, 1, 'A', '甲<i>')"),
        QStringLiteral("insert into tQueOpt values (501, 2, 'B', '乙')"),
        QStringLiteral("create table tQueLog (lsh integer primary key autoincrement, queId integer, type text, "
                       "userStatus text, userAnswer text, userTime text, userNote text, userFav text)"),
        QStringLiteral("create table sysConfig (key text, value text, memo text)"),
        QStringLiteral("create table ConfigTable (Key text, V1 text, V2 text, V3 text, V4 text, V5 text)"),
        QStringLiteral("insert into ConfigTable values ('examDate', '2016-06-01', '', '', '', '')"),
        QStringLiteral("insert into ConfigTable values ('9', '2016-03-07 09:05:00', '1', '<p>旧报告</p>', '5/3/1', '9')"),
        QStringLiteral("create table examOutline (id text primary key, title text, requirement text, content text)"),
    };
    // value() gives an empty string for a field the row lacks, so "002|x" is stored with empty
    // text and content; fields after the fourth are dropped. The four-argument arg() fills the
    // places in one pass, so a "%1" inside a title or content is not replaced again.
    for (const QString& row : outline) {
        const QStringList f = row.split(QLatin1Char('|'));
        statements << QStringLiteral("insert into examOutline values (%1, %2, %3, %4)")
                          .arg(quoted(f.value(0)), quoted(f.value(1)), quoted(f.value(2)), quoted(f.value(3)));
    }
    // The extra statements come last, so they can alter or delete what the fixed rows have set up.
    statements << extraStatements;
    return BankFixture::run(dataFolder + QStringLiteral("/MedicalDB.db"), statements);
}

bool open(const QString& programFolder, const QStringList& outline, const QStringList& extraStatements)
{
    if (!write(programFolder, outline, extraStatements))
        return false;
    const QString dataFolder = programFolder + QStringLiteral("/data");
    SqliteClass* store = TestStore::shared();
    // The two calls report success differently: 2 from openDB, 0 from loadQueTypes. The second is
    // not made when the first fails.
    return store->openDB(dataFolder, ConfigFile::value(QStringLiteral("Data/DBKey")), 0) == 2 && store->loadQueTypes() == 0;
}

QStringList examRecords(SqliteClass& store)
{
    QSqlQuery q(store.database());
    QStringList rows;
    // The cast turns the exam-date row's empty V5 into 0, which the condition drops. It also makes
    // the order numeric: 9 comes before 10, while as text "10" would come first. A failed query
    // gives an empty list, the same as a bank without records.
    if (!q.exec(QStringLiteral("select V5, V2, V4 from ConfigTable where cast(V5 as integer) > 0 "
                               "order by cast(V5 as integer)")))
        return rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return rows;
}

QString examReport(SqliteClass& store, int number)
{
    QSqlQuery q(store.database());
    // V5 is a text column, so the number is bound as text too.
    q.prepare(QStringLiteral("select V3 from ConfigTable where V5 = ?"));
    q.addBindValue(QString::number(number));
    // An empty result can mean a failed query, a number without a record or a record whose report
    // is empty.
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool exec(SqliteClass& store, const QString& statement)
{
    // The query uses the store's own connection, so a change such as a dropped table is visible to
    // the store at once.
    QSqlQuery q(store.database());
    return q.exec(statement);
}

} // namespace ViewerBank
