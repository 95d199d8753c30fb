/*
 * Adds login sessions and resolves a token's hash to its account. Both methods write times as ISO
 * text with milliseconds, so comparing the texts in SQL compares the times, provided callers pass
 * UTC dates.
 */
#include "SqlSessionStore.h"

#include "SqlRunner.h"

#include <QSqlQuery>
#include <QVariant>

SqlSessionStore::SqlSessionStore(SqlRunner& sql) : m_sql(sql) {}

SqlSessionStore::Outcome SqlSessionStore::addToken(qint64 account, const QByteArray& tokenHash,
                                                   const QDateTime& expiresUtc)
{
    const Outcome added =
        m_sql.exec(QStringLiteral("INSERT INTO tokens (token_hash, account_id, expires_at) VALUES (?, ?, ?)"),
                   {QString::fromLatin1(tokenHash), account, expiresUtc.toString(Qt::ISODateWithMs)});
    if (added != Done)
        return added;
    // Expired sessions of this account go as a new one starts; those left
    // now go with the next.
    m_sql.exec(QStringLiteral("DELETE FROM tokens WHERE account_id = ? AND expires_at <= ?"),
               {account, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)});
    // The session is stored by now, so a failed cleanup still answers Done.
    return Done;
}

SqlSessionStore::Outcome SqlSessionStore::tokenAccount(const QByteArray& tokenHash, const QDateTime& nowUtc,
                                                       qint64& account, QString& phone)
{
    // Strictly later: a session expiring exactly at `nowUtc` is already refused, matching the `<=`
    // that deletes it in addToken(). On NotFound `account` and `phone` keep their values.
    return m_sql.selectOne(QStringLiteral("SELECT a.id, a.phone FROM tokens t JOIN accounts a ON a.id = t.account_id "
                                          "WHERE t.token_hash = ? AND t.expires_at > ?"),
                           {QString::fromLatin1(tokenHash), nowUtc.toString(Qt::ISODateWithMs)},
                           [&](const QSqlQuery& row) {
                               account = row.value(0).toLongLong();
                               phone = row.value(1).toString();
                           });
}
