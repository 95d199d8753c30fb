#include "SqlSubjectStore.h"

#include "SqlRunner.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

PublishedSubject subjectOf(const QSqlQuery& row)
{
    PublishedSubject s;
    s.code = row.value(0).toString();
    s.category = row.value(1).toString();
    s.subCategory = row.value(2).toString();
    s.name = row.value(3).toString();
    s.goods = row.value(4).toString();
    s.isn = row.value(5).toString();
    s.publishedAt = row.value(6).toString();
    s.updatedAt = row.value(7).toString();
    return s;
}

} // namespace

SqlSubjectStore::SqlSubjectStore(SqlRunner& sql) : m_sql(sql) {}

SqlSubjectStore::Outcome SqlSubjectStore::addSubject(const PublishedSubject& s)
{
    const Outcome found =
        m_sql.selectOne(QStringLiteral("SELECT 1 FROM subjects WHERE code = ?"), {s.code}, SqlRunner::RowReader());
    if (found != NotFound)
        return found == Done ? Exists : found;
    const auto text = &SqlRunner::text;
    return m_sql.exec(QStringLiteral("INSERT INTO subjects (code, category, sub_category, name, goods, isn, "
                                     "published_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {text(s.code), text(s.category), text(s.subCategory), text(s.name), text(s.goods), text(s.isn),
                       text(s.publishedAt), text(s.updatedAt)});
}

SqlSubjectStore::Outcome SqlSubjectStore::updateSubject(const PublishedSubject& s)
{
    const auto text = &SqlRunner::text;
    int affected = 0;
    const Outcome updated =
        m_sql.exec(QStringLiteral("UPDATE subjects SET goods = ?, isn = ?, updated_at = ? WHERE code = ?"),
                   {text(s.goods), text(s.isn), text(s.updatedAt), text(s.code)}, &affected);
    if (updated != Done)
        return updated;
    return affected < 1 ? NotFound : Done;
}

SqlSubjectStore::Outcome SqlSubjectStore::removeSubject(const QString& code)
{
    int affected = 0;
    const Outcome removed = m_sql.exec(QStringLiteral("DELETE FROM subjects WHERE code = ?"), {code}, &affected);
    if (removed != Done)
        return removed;
    return affected < 1 ? NotFound : Done;
}

SqlSubjectStore::Outcome SqlSubjectStore::subjects(QList<PublishedSubject>& out)
{
    return m_sql.selectRows(QStringLiteral("SELECT code, category, sub_category, name, goods, isn, published_at, "
                                           "updated_at FROM subjects ORDER BY id"),
                            {}, out, subjectOf);
}
