/*
 * Runs one SQL statement while holding the store's lock. Values gathered by the constructor and
 * bind() are bound by position when exec() runs, and next() then steps through the rows for the
 * column readers. Either exec() returns false on failure, with the reason left in m_error by
 * fail().
 */
#include "StoreStatement.h"

#include "SqliteClass.h"

#include <QSqlError>

StoreStatement::StoreStatement(SqliteClass& store, const QString& sql, const QVariantList& values)
    : m_locker(store.mutex()),
      m_sql(sql),
      m_values(values.toVector()),
      m_query(store.database())
{
    // Rows are read once, in order, so those already passed need not be kept in memory.
    m_query.setForwardOnly(true);
}

StoreStatement& StoreStatement::bind(const QVariant& value)
{
    m_values.append(value);
    return *this;
}

bool StoreStatement::exec()
{
    if (!m_query.prepare(m_sql)) {
        fail();
        return false;
    }
    for (const QVariant& value : qAsConst(m_values))
        m_query.addBindValue(value);
    if (!m_query.exec()) {
        fail();
        return false;
    }
    return true;
}

bool StoreStatement::exec(const QVariantList& values)
{
    m_values = values.toVector();
    if (!m_prepared) {
        if (!m_query.prepare(m_sql)) {
            fail();
            return false;
        }
        m_prepared = true;
    }
    for (int i = 0; i < m_values.size(); ++i)
        m_query.bindValue(i, m_values.at(i));
    if (!m_query.exec()) {
        fail();
        return false;
    }
    return true;
}

bool StoreStatement::next()
{
    return m_query.next();
}

QVariant StoreStatement::value(int column) const
{
    return m_query.value(column);
}

QString StoreStatement::text(int column) const
{
    return m_query.value(column).toString();
}

int StoreStatement::toInt(int column) const
{
    return m_query.value(column).toInt();
}

QSqlQuery& StoreStatement::query()
{
    return m_query;
}

// Both texts go into one arg() call, so a %1 or %2 inside the SQL, as in a like pattern, is left
// as it is.
void StoreStatement::fail()
{
    QString reason = m_query.lastError().text();
    if (reason.trimmed().isEmpty())
        reason = QStringLiteral("database not open");
    // The statement as written, never its values: error texts reach the log,
    // and the values are the user's answers and notes.
    m_error = QStringLiteral("%1:%2").arg(m_sql, reason);
}
