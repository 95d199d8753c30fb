/*
 * Builds a small question bank on disk and matching question records in memory, both from the one
 * list in questionRows(). open() writes the database file and then calls reopen(), which opens it
 * on the shared store and on a store of the fixture's own. stored() and the journalCount()
 * functions read through the fixture's store, so they need a successful open() first. group()
 * works from the list alone and needs no database.
 */
#include "PracticeBank.h"

#include <map>
#include <memory>

#include "BankFixture.h"
#include "ConfigFile.h"
#include "MainQuestion.h"
#include "QuestionOption.h"
#include "QuestionType.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "TestStore.h"

#include <QDir>
#include <QMap>
#include <QSqlQuery>
#include <QVariant>

namespace PracticeBank {

namespace {

// Lives as long as the test program, as the program's store does; opened
// and closed with the bank.
SqliteClass& fixtureStore()
{
    static SqliteClass* store = new SqliteClass(QStringLiteral("practicebank"));
    return *store;
}

struct QuestionRow
{
    int queId;
    QString text;
    QString answer;
    QString prompt;
    QStringList options;   // "A=text"
};

// Both the insert statements and group() read this list, so a changed row changes the database and
// the records together. Row 4 has a lower-case answer and a null prompt, unlike row 3 of the same
// group.
const QList<QuestionRow>& questionRows()
{
    static const QList<QuestionRow> list = {
        {1, QStringLiteral("高血压的首选药物"), QStringLiteral("B"), QStringLiteral("解析一"),
         {QStringLiteral("A=甲"), QStringLiteral("B=乙"), QStringLiteral("C=丙"), QStringLiteral("D=丁")}},
        {2, QStringLiteral("冠心病的危险因素有"), QStringLiteral("A C"), QStringLiteral("解析二"),
         {QStringLiteral("A=吸烟"), QStringLiteral("B=运动"), QStringLiteral("C=肥胖"), QStringLiteral("D=素食")}},
        {3, QStringLiteral("属于β受体阻滞剂的是"), QStringLiteral("B"), QStringLiteral("解析三"),
         {QStringLiteral("A=氨氯地平"), QStringLiteral("B=美托洛尔"), QStringLiteral("C=卡托普利"),
          QStringLiteral("D=氢氯噻嗪"), QStringLiteral("E=哌唑嗪")}},
        {4, QStringLiteral("属于钙通道阻滞剂的是"), QStringLiteral("a"), QString(),
         {QStringLiteral("A=氨氯地平"), QStringLiteral("B=美托洛尔"), QStringLiteral("C=卡托普利"),
          QStringLiteral("D=氢氯噻嗪"), QStringLiteral("E=哌唑嗪")}},
        {5, QStringLiteral("高血压分为___级"), QStringLiteral("甲||乙||丙"), QStringLiteral("解析五"), {}},
        {6, QStringLiteral("肺炎一定伴有发热"), QStringLiteral("A"), QStringLiteral("解析六"),
         {QStringLiteral("A=正确"), QStringLiteral("B=错误")}},
        {7, QStringLiteral("简述高血压的治疗原则"), QStringLiteral("要点"), QStringLiteral("解析七"), {}},
        {8, QStringLiteral("答案不在选项中的题"), QStringLiteral("Z"), QStringLiteral("解析八"),
         {QStringLiteral("A=甲"), QStringLiteral("B=乙")}},
    };
    return list;
}

// Makes an SQL string literal by doubling each single quote, so it's becomes 'it''s'. A null
// string becomes '', an empty text rather than NULL. The copy is needed because replace() changes
// the string in place.
QString quoted(const QString& text)
{
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Owns the type records handed out by type() until the process ends.
std::map<int, std::unique_ptr<QuestionType>>& types()
{
    static std::map<int, std::unique_ptr<QuestionType>> map;
    return map;
}

} // namespace

bool open(const QString& programFolder)
{
    const QString dataFolder = programFolder + QStringLiteral("/data");
    QDir().mkpath(dataFolder);
    // tQueOpt and tQueLog start without rows; group() takes the options from questionRows(), not
    // from the table.
    QStringList statements = {
        QStringLiteral("CREATE TABLE tQue (queId INTEGER PRIMARY KEY, cateListId INTEGER, queText TEXT, answer TEXT, "
                       "prompt TEXT DEFAULT '', IsDel TEXT DEFAULT '0', ord INTEGER DEFAULT 0, userStatus TEXT DEFAULT '0', "
                       "userAnswer TEXT, userTime TEXT, userNote TEXT, userFav TEXT DEFAULT '0')"),
        QStringLiteral("CREATE TABLE tQueOpt (queId INTEGER NOT NULL, optId INTEGER PRIMARY KEY, optName TEXT, optText TEXT)"),
        QStringLiteral("CREATE TABLE tQueLog (lsh INTEGER PRIMARY KEY AUTOINCREMENT, queId INTEGER, type TEXT, userStatus TEXT, "
                       "userAnswer TEXT, userTime TEXT, userNote TEXT, userFav TEXT)"),
    };
    for (const QuestionRow& s : questionRows()) {
        // The %1 appears twice, so each question's cateListId equals its queId. The three texts go
        // into a single arg() call, which fills %2 to %4 in one pass; chained calls could replace
        // a %3 that was part of a question's text.
        statements << QStringLiteral("insert into tQue (queId, cateListId, queText, answer, prompt, userAnswer, userTime, "
                                     "userNote) values (%1, %1, %2, %3, %4, '', '', '')")
                          .arg(s.queId)
                          .arg(quoted(s.text), quoted(s.answer), quoted(s.prompt));
    }
    if (!BankFixture::run(dataFolder + QStringLiteral("/MedicalDB.db"), statements))
        return false;
    return reopen(programFolder);
}

SqliteClass& store()
{
    return fixtureStore();
}

// Expects the database file to exist already. The shared store is opened by data folder with 0 as
// last argument, the fixture's store by file name with 1; both count as open only when openDB()
// returns 2.
bool reopen(const QString& programFolder)
{
    const QString dataFolder = programFolder + QStringLiteral("/data");
    if (TestStore::shared()->openDB(dataFolder, ConfigFile::value(QStringLiteral("Data/DBKey")), 0) != 2)
        return false;
    // By file: the program's watch on its own bank stays where it is.
    if (fixtureStore().openDB(dataFolder + QStringLiteral("/MedicalDB.db"),
                              ConfigFile::value(QStringLiteral("Data/DBKey")), 1)
        != 2)
        return false;
    // The store was opened by file name, so its data folder is set separately here.
    fixtureStore().setDBPath(dataFolder);
    return true;
}

void close()
{
    fixtureStore().closeDB();
    TestStore::shared()->closeDB();
}

// A question that is not found, or a query that fails, gives a Stored whose fields are all empty.
// The column numbers below follow the order of the select list.
Stored stored(int queId)
{
    QSqlQuery q(store().database());
    q.prepare(QStringLiteral("select userStatus, userAnswer, userTime, userFav, userNote from tQue where queId = ?"));
    q.addBindValue(queId);
    Stored s;
    if (q.exec() && q.next()) {
        s.status = q.value(0).toString();
        s.answer = q.value(1).toString();
        s.time = q.value(2).toString();
        s.fav = q.value(3).toString();
        s.note = q.value(4).toString();
    }
    return s;
}

int journalCount(int queId, const QString& type)
{
    QSqlQuery q(store().database());
    q.prepare(QStringLiteral("select count(*) from tQueLog where queId = ? and type = ?"));
    q.addBindValue(queId);
    q.addBindValue(type);
    // A count query has one row, but next() must step onto it before the value can be read. A
    // failed query gives -1, which no real count can equal.
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

int journalCount()
{
    QSqlQuery q(store().database());
    return q.exec(QStringLiteral("select count(*) from tQueLog")) && q.next() ? q.value(0).toInt() : -1;
}

// Creates the record on the first request for an id and returns the same pointer from then on, so
// groups of one type share a record. Callers must not delete it.
QuestionType* type(int typeId)
{
    // The subscript adds an empty slot for a new id, and the reference lets the assignment below
    // fill that slot in the map.
    std::unique_ptr<QuestionType>& t = types()[typeId];
    if (!t) {
        static const QMap<int, QString> names = {
            {1, QStringLiteral("A1型题")}, {2, QStringLiteral("A2型题")}, {3, QStringLiteral("A3型题")},
            {4, QStringLiteral("A4型题")}, {6, QStringLiteral("X型题")}, {7, QStringLiteral("B1型题")},
            {10, QStringLiteral("填空题")}, {11, QStringLiteral("判断题")}, {12, QStringLiteral("简答题")},
            {14, QStringLiteral("论述题")}, {16, QStringLiteral("病例分析题")}};
        t = std::make_unique<QuestionType>();
        t->queTypeId = typeId;
        // An id missing from the table still gets a name made from its number, for example 题型5 for
        // 5.
        t->queTypeName = names.value(typeId, QStringLiteral("题型%1").arg(typeId));
        t->memo = QStringLiteral("%1说明").arg(t->queTypeName);
    }
    return t.get();
}

// Allocates a new group on each call and keeps no pointer to it, unlike the type record it refers
// to, which stays owned by types().
MainQuestion* group(int typeId, const QList<int>& queIds, const QString& stem)
{
    auto* g = new MainQuestion;
    g->queTypeId = typeId;
    g->setQueType(typeId);
    g->queType = type(typeId);
    g->publicQueText = stem;
    // The first question's id names the group, so {3, 4} gives 3; an empty list gives 0.
    g->groupId = queIds.value(0);
    // Questions follow the order of queIds, not that of the list. An id without a row adds
    // nothing, and an id given twice adds two separate records.
    for (int id : queIds) {
        for (const QuestionRow& s : questionRows()) {
            if (s.queId != id)
                continue;
            auto* q = new SubQuestion;
            q->queId = s.queId;
            q->groupId = g->groupId;
            q->queText = s.text;
            q->answer = s.answer;
            q->prompt = s.prompt;
            // Option ids restart at 1 for each question, so they identify an option only together
            // with its queId.
            int optId = 0;
            for (const QString& o : s.options) {
                auto* option = new QuestionOption;
                option->optId = ++optId;
                option->queId = s.queId;
                // "A=吸烟" is split into the name "A" and the text "吸烟"; the text runs to the end,
                // so it could contain further equals signs.
                option->optName = o.section(QLatin1Char('='), 0, 0);
                option->optText = o.section(QLatin1Char('='), 1);
                q->options << option;
            }
            g->subQuestions << q;
        }
    }
    return g;
}

} // namespace PracticeBank
