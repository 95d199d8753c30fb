/*
 * Installs a sample bank, opens it on two stores and gives tests ways to count, change and look at
 * what a section holds. open() prepares the shared store and then calls openOwnStore() for the
 * module's own; the queries and changes go through the own store, so they need it open. The
 * section queries share one SQL tail, which keeps the counts and the question list on the same set
 * of rows. Two further helpers find a visible window and read its labels.
 */
#include "SampleSections.h"

#include "ConfigFile.h"
#include "SampleBank.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "TestStore.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace SampleSections {

namespace {

// Follows a select list, and further conditions or an order clause can be added after it. The
// single placeholder takes the cateId. A row whose IsDel is NULL drops out too, since comparing
// NULL is not true in SQL.
const QString kSectionQuestions = QStringLiteral(
    " from tQue q, tCateList l where q.cateListId = l.cateListId and l.cateId = ? and q.IsDel != '1'");

} // namespace

SqliteClass& store()
{
    // Lives as long as the test program, as the program's store does.
    static SqliteClass* own = new SqliteClass(QStringLiteral("samplesections"));
    return *own;
}

bool open(const QString& programFolder)
{
    if (!SampleBank::installInto(programFolder))
        return false;
    const QString dataFolder = programFolder + QStringLiteral("/data");
    const QString key = ConfigFile::value(QStringLiteral("Data/DBKey"));
    SqliteClass* program = TestStore::shared();
    // Opening succeeds with 2 but loading the question types succeeds with 0, so the two results
    // are tested against different values.
    if (program->openDB(dataFolder, key, 0) != 2 || program->loadQueTypes() != 0)
        return false;
    return openOwnStore(programFolder);
}

bool openOwnStore(const QString& programFolder)
{
    const QString dataFolder = programFolder + QStringLiteral("/data");
    // By file: the program's watch on its own bank stays where it is.
    if (store().openDB(dataFolder + QStringLiteral("/MedicalDB.db"), ConfigFile::value(QStringLiteral("Data/DBKey")), 1)
        != 2)
        return false;
    store().setDBPath(dataFolder);
    return store().loadQueTypes() == 0;
}

void close()
{
    store().closeDB();
    TestStore::shared()->closeDB();
}

// The order is fixed by type, list and position, which lets practise() pick its questions
// predictably. A failed query gives an empty list, just as an empty section does.
QList<int> questionIds(int cateId)
{
    QList<int> ids;
    StoreStatement st(store(), QStringLiteral("select q.queId") + kSectionQuestions
                          + QStringLiteral(" order by l.queTypeId, q.cateListId, q.ord"),
                      {cateId});
    if (st.exec()) {
        while (st.next())
            ids << st.toInt(0);
    }
    return ids;
}

// Returns the first column of the first row, or -1 when the statement fails or yields no row.
int number(const QString& sql, const QVariantList& values)
{
    StoreStatement st(store(), sql, values);
    if (!st.exec() || !st.next())
        return -1;
    return st.toInt(0);
}

int answered(int cateId)
{
    return number(QStringLiteral("select count(*)") + kSectionQuestions + QStringLiteral(" and q.userStatus != '0'"),
                  {cateId});
}

int favourites(int cateId)
{
    return number(QStringLiteral("select count(*)") + kSectionQuestions + QStringLiteral(" and q.userFav = '1'"),
                  {cateId});
}

int notes(int cateId)
{
    // Notes can be NULL or empty text when there is none, so both are excluded.
    return number(QStringLiteral("select count(*)") + kSectionQuestions
                      + QStringLiteral(" and q.userNote is not null and q.userNote != ''"),
                  {cateId});
}

// Works on the first count questions in questionIds() order, stopping early in a smaller section.
// The status alternates from "3": a count of 3 stores "3", "2", "3". Calling it again for the same
// section starts over at the same questions.
void practise(int cateId, int count, bool favourite, bool note)
{
    const QList<int> ids = questionIds(cateId);
    for (int i = 0; i < count && i < ids.size(); ++i) {
        store().updateQueAnswer(ids.at(i), QStringLiteral(" A"), i % 2 ? QStringLiteral("2") : QStringLiteral("3"),
                                QStringLiteral("001"));
        if (favourite)
            store().updateQueFav(ids.at(i), 1);
        if (note)
            store().updateQueNote(ids.at(i), QStringLiteral("笔记"));
    }
}

// inherits() also matches classes derived from className and needs the name as moc knows it,
// including any namespace. If several windows match, the first in Qt's list is returned; with no
// match the result is null.
QWidget* shownWindow(const char* className)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits(className))
            return w;
    }
    return nullptr;
}

QStringList labelTexts(QWidget* widget)
{
    QStringList texts;
    // Accepts null, so the result of shownWindow() can be passed on directly; a missing window
    // gives an empty list.
    if (!widget)
        return texts;
    // The search covers all levels below the widget but not the widget itself, and includes hidden
    // labels.
    for (const QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace SampleSections
