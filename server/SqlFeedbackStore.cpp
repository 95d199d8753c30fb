/*
 * Adds feedback rows and lists them by kind, each call being one statement with bound values run
 * through the shared SqlRunner, whose Outcome goes back to the caller unchanged.
 */
#include "SqlFeedbackStore.h"

#include "SqlRunner.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Reads by position, so the indexes must follow the column order of the SELECT in feedbackEntries.
StoredFeedback feedbackOf(const QSqlQuery& row)
{
    StoredFeedback f;
    f.id = row.value(0).toLongLong();
    f.kind = row.value(1).toString();
    f.content = row.value(2).toString();
    f.detail = row.value(3).toString();
    f.receivedAt = row.value(4).toString();
    return f;
}

} // namespace

SqlFeedbackStore::SqlFeedbackStore(SqlRunner& sql) : m_sql(sql) {}

SqlFeedbackStore::Outcome SqlFeedbackStore::addFeedback(const QString& kind, const QString& content,
                                                        const QString& detail, const QString& receivedAt)
{
    return m_sql.exec(QStringLiteral("INSERT INTO feedback (kind, content, detail, received_at) VALUES (?, ?, ?, ?)"),
                      {kind, content, detail, receivedAt});
}

SqlFeedbackStore::Outcome SqlFeedbackStore::feedbackEntries(const QString& kind, const QString& since,
                                                            QList<StoredFeedback>& out)
{
    // The id settles equal times: of rows 7 and 8 received together, 8 comes first. A row received
    // exactly at since is included.
    return m_sql.selectRows(QStringLiteral("SELECT id, kind, content, detail, received_at FROM feedback "
                                           "WHERE kind = ? AND received_at >= ? ORDER BY received_at DESC, id DESC"),
                            {kind, SqlRunner::text(since)}, out, feedbackOf);
}
