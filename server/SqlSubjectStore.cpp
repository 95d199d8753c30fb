/*
 * Keeps published subjects in two tables: one subjects row per code, and subject_names rows with
 * the goods and ISN pairs listed as a subject's earlier names. Adding, updating and removing touch
 * both tables within one m_sql.transaction call. Reading joins the two by code, and a caller's
 * list is appended to only after the reading succeeded, so a failed call leaves it as it was.
 */
#include "SqlSubjectStore.h"

#include "SqlRunner.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Reads columns by position, so the order must match the SELECT list in subjects(). earlierNames
// is left empty here; subjects() fills it from the second table.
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

// Runs within the transaction of addSubject or updateSubject. It only adds: a stored name that is
// absent from s.earlierNames stays stored. A pair listed twice is inserted once, as the second
// look finds the first's row.
SqlSubjectStore::Outcome SqlSubjectStore::addNames(const PublishedSubject& s)
{
    const auto text = &SqlRunner::text;
    for (const PublishedSubject::BankName& n : s.earlierNames) {
        const Outcome found = m_sql.selectOne(QStringLiteral("SELECT 1 FROM subject_names WHERE code = ? AND goods = ? AND isn = ?"),
                                              {text(s.code), text(n.goods), text(n.isn)}, SqlRunner::RowReader());
        if (found == Done)
            continue;
        // NotFound is the one outcome that leads on to the insert; any other is a failure and ends
        // the loop.
        if (found != NotFound)
            return found;
        const Outcome added = m_sql.exec(QStringLiteral("INSERT INTO subject_names (code, goods, isn) VALUES (?, ?, ?)"),
                                         {text(s.code), text(n.goods), text(n.isn)});
        if (added != Done)
            return added;
    }
    return Done;
}

SqlSubjectStore::Outcome SqlSubjectStore::addSubject(const PublishedSubject& s)
{
    return m_sql.transaction([this, &s] {
        const Outcome found =
            m_sql.selectOne(QStringLiteral("SELECT 1 FROM subjects WHERE code = ?"), {s.code}, SqlRunner::RowReader());
        // Finding a row means the code is taken, which the caller gets as Exists; a failed look is
        // passed on as it is. Neither has written anything.
        if (found != NotFound)
            return found == Done ? Exists : found;
        const auto text = &SqlRunner::text;
        const Outcome added = m_sql.exec(
            QStringLiteral("INSERT INTO subjects (code, category, sub_category, name, goods, isn, "
                           "published_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {text(s.code), text(s.category), text(s.subCategory), text(s.name), text(s.goods), text(s.isn),
             text(s.publishedAt), text(s.updatedAt)});
        return added == Done ? addNames(s) : added;
    });
}

SqlSubjectStore::Outcome SqlSubjectStore::updateSubject(const PublishedSubject& s)
{
    return m_sql.transaction([this, &s] {
        const auto text = &SqlRunner::text;
        int affected = 0;
        // Category, sub-category, name and publishedAt are not written, so changes to them in `s`
        // have no effect here.
        const Outcome updated =
            m_sql.exec(QStringLiteral("UPDATE subjects SET goods = ?, isn = ?, updated_at = ? WHERE code = ?"),
                       {text(s.goods), text(s.isn), text(s.updatedAt), text(s.code)}, &affected);
        if (updated != Done)
            return updated;
        // No row matched the code: returning before addNames keeps names from being stored for a
        // subject that does not exist.
        return affected < 1 ? NotFound : addNames(s);
    });
}

SqlSubjectStore::Outcome SqlSubjectStore::removeSubject(const QString& code)
{
    return m_sql.transaction([this, &code] {
        int affected = 0;
        const Outcome removed = m_sql.exec(QStringLiteral("DELETE FROM subjects WHERE code = ?"), {code}, &affected);
        if (removed != Done)
            return removed;
        if (affected < 1)
            return NotFound;
        // No affected count is asked for, so a subject without earlier names is removed like one
        // that has them.
        return m_sql.exec(QStringLiteral("DELETE FROM subject_names WHERE code = ?"), {code});
    });
}

SqlSubjectStore::Outcome SqlSubjectStore::subjects(QList<PublishedSubject>& out)
{
    QList<PublishedSubject> found;
    Outcome read = m_sql.selectRows(QStringLiteral("SELECT code, category, sub_category, name, goods, isn, published_at, "
                                                   "updated_at FROM subjects ORDER BY id"),
                                    {}, found, subjectOf);
    if (read != Done)
        return read;
    // Position of each code in `found`, so names are attached without a search per row. With codes
    // A and B read in that order, a name row of B goes to found[1].
    QHash<QString, int> at;
    for (int i = 0; i < found.size(); ++i)
        at.insert(found.at(i).code, i);
    read = m_sql.select(QStringLiteral("SELECT code, goods, isn FROM subject_names ORDER BY code, goods, isn"), {},
                        [&](const QSqlQuery& row) {
                            const auto i = at.constFind(row.value(0).toString());
                            // The two selects are not wrapped in a transaction here, so a name may
                            // belong to a code the first one did not return; it is skipped.
                            if (i != at.constEnd())
                                found[i.value()].earlierNames.append({row.value(1).toString(), row.value(2).toString()});
                        });
    if (read == Done)
        out << found;
    return read;
}

SqlSubjectStore::Outcome SqlSubjectStore::subjectsOfIsn(const QString& isn, const QString& code, QStringList& out)
{
    // By the index on the names' ISN; a removed subject's names went with it.
    QStringList found;
    const auto text = &SqlRunner::text;
    // Yields nothing when `code` is itself published. DISTINCT counts a code once though it holds
    // the ISN under several goods, and two rows are enough to tell one match from several: with A,
    // B and C matching, A and B are returned.
    const Outcome read = m_sql.select(
        QStringLiteral("SELECT DISTINCT n.code FROM subject_names n JOIN subjects s ON s.code = n.code WHERE n.isn = ? "
                       "AND NOT EXISTS (SELECT 1 FROM subjects p WHERE p.code = ?) ORDER BY n.code LIMIT 2"),
        {text(isn), text(code)}, [&found](const QSqlQuery& row) { found << row.value(0).toString(); });
    if (read == Done)
        out << found;
    return read;
}
