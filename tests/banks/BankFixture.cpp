/*
 * Writes small bank files by running SQL statements through the cipher driver, and opens such a
 * bank in a store apart from the shared one. run() holds a Qt connection for the length of one
 * call, while openStore() hands out a store that keeps its own. Both number their connection names
 * from a static counter, so that calls do not clash. smallBank() returns a statement list that
 * run() can execute.
 */
#include "BankFixture.h"

#include "ConfigFile.h"
#include "SqliteClass.h"
#include "VSQLiteCipherDriver.h"

#include <QDir>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace BankFixture {

bool run(const QString& file, const QStringList& statements, Keying keying, QString* error)
{
    // Qt replaces a connection when another is added under the same name, so the names count up:
    // bankfixture-1, then bankfixture-2.
    static int serial = 0;
    const QString name = QStringLiteral("bankfixture-%1").arg(++serial);
    bool ok = true;
    {
        // The connection takes ownership of the driver. `db` has to leave scope before
        // removeDatabase(), or Qt warns that the connection is still in use; the inner block sees
        // to that.
        QSqlDatabase db = QSqlDatabase::addDatabase(new VSQLiteCipherDriver(nullptr), name);
        db.setDatabaseName(file);
        if (keying == Keyed)
            db.setPassword(QStringLiteral("k"));
        ok = db.open();
        if (!ok && error)
            *error = db.lastError().text();
        // A failed open skips the loop and a failed statement ends it. Statements run before the
        // failure stay in effect unless the list itself began a transaction.
        for (int i = 0; ok && i < statements.size(); ++i) {
            QSqlQuery q(db);
            ok = q.exec(statements.at(i));
            if (!ok && error)
                *error = statements.at(i) + QLatin1Char(':') + q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

std::unique_ptr<SqliteClass> openStore(const QString& dataFolder, QString* error)
{
    static int serial = 0;
    // On a failure further down null is returned, and the unique_ptr destroys the store on the way
    // out.
    auto store = std::make_unique<SqliteClass>(QStringLiteral("fixturestore-%1").arg(++serial));
    const QString file = QDir(dataFolder).filePath(QStringLiteral("MedicalDB.db"));
    // Opened by file, so that the program's watch on its own bank is not
    // moved to the fixture.
    if (store->openDB(file, ConfigFile::value(QStringLiteral("Data/DBKey")), 1, error) != 2)
        return nullptr;
    store->setDBPath(dataFolder);
    if (store->loadQueTypes(error) != 0)
        return nullptr;
    return store;
}

QStringList smallBank()
{
    // The inserts give values by position, so a new column needs a value in its row too. The ids
    // link up: question 100 is in group 10, which belongs to category 1 and has type 1.
    return {
        QStringLiteral("create table tQueType (queTypeId integer, queTypeName text, memo text, "
                       "v3 integer, v4 integer, exam_count integer)"),
        QStringLiteral("insert into tQueType values (1, 'A1型题', '单选', 0, 1, 40)"),
        QStringLiteral("insert into tQueType values (6, 'X型题', '多选', 2, 3, 10)"),
        QStringLiteral("create table tCate (cateId integer, cateName text, faId integer, ord integer, "
                       "choose text, c5 text, c6 text, c7 text, c8 text)"),
        QStringLiteral("insert into tCate values (1, '内科学', 0, 1, '1', '', '', '', 'x')"),
        QStringLiteral("create table tCateList (cateListId integer, cateId integer, queTypeId integer, "
                       "publicQueText text, ord integer)"),
        QStringLiteral("insert into tCateList values (10, 1, 1, '', 1)"),
        QStringLiteral("create table tQue (queId integer primary key, cateListId integer, queText text, "
                       "answer text, prompt text, IsDel text, ord integer, userStatus text, "
                       "userAnswer text, userTime text, userNote text, userFav text)"),
        QStringLiteral("insert into tQue values (100, 10, '题干', 'A', '解析', '0', 1, '0', '', '', '', '0')"),
        QStringLiteral("create table tQueOpt (queId integer, optId integer, optName text, optText text)"),
        QStringLiteral("insert into tQueOpt values (100, 1, 'A', '甲')"),
        QStringLiteral("insert into tQueOpt values (100, 2, 'B', '乙')"),
        QStringLiteral("create table sysConfig (key text, value text, memo text)"),
        QStringLiteral("insert into sysConfig values ('sysKeMu', '301', '')"),
    };
}

} // namespace BankFixture
