/*
 * Prepares a question bank for the review tests and opens it in the shared store, with helpers for
 * bulk rows and single-number queries. count() reads through that same store, so open() has to
 * succeed first.
 */
#include "ReviewBank.h"

#include "ConfigFile.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "TestStore.h"
#include "UserStateBank.h"

#include <QDir>

namespace ReviewBank {

bool open(const QString& programFolder, const QStringList& extra)
{
    const QString data = QDir(programFolder).filePath(QStringLiteral("data"));
    if (!UserStateBank::create(data, extra))
        return false;
    SqliteClass* store = TestStore::shared();
    // The question types are loaded only after openDB has returned 2, and both steps must succeed.
    return store->openDB(data, ConfigFile::value(QStringLiteral("Data/DBKey")), 0) == 2 && store->loadQueTypes() == 0;
}

QString manyAnswered(int count, const QString& time)
{
    // The bound is the last id: a count of 3 gives 5002, hence rows 5000, 5001 and 5002.
    return QStringLiteral("insert into tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, userStatus, "
                          "userAnswer, userTime, userNote, userFav) "
                          "with recursive n(i) as (select 5000 union all select i + 1 from n where i < %1) "
                          "select i, 1002, '批量题' || i, 'A', '', '0', i, '2', 'B', '%2', '批注', '1' from n")
        .arg(5000 + count - 1)
        .arg(time);
}

int count(const QString& sql, const QVariantList& values)
{
    StoreStatement st(*TestStore::shared(), sql, values);
    // -1 keeps a failed or empty query apart from a real count of 0.
    return st.exec() && st.next() ? st.toInt(0) : -1;
}

} // namespace ReviewBank
