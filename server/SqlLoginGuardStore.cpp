#include "SqlLoginGuardStore.h"

#include "SqlRunner.h"

#include <QSqlQuery>
#include <QVariant>

SqlLoginGuardStore::SqlLoginGuardStore(SqlRunner& sql) : m_sql(sql) {}

SqlLoginGuardStore::Outcome SqlLoginGuardStore::reserveGuess(const QString& phone, qint64 nowMs, qint64 windowMs,
                                                             int budget)
{
    const qint64 ended = nowMs - windowMs;
    // Numbers guessed once and never again would stay: windows long over go
    // now and then.
    qint64 last = m_lastPrune.load();
    if (nowMs - last > windowMs / 4 && m_lastPrune.compare_exchange_strong(last, nowMs))
        m_sql.exec(QStringLiteral("DELETE FROM login_guards WHERE window_start <= ?"), {ended});
    // The old row's values on the right of SET: a window over starts again
    // with this check; within it, the check counts only below the budget.
    int affected = 0;
    const Outcome counted = m_sql.exec(
        QStringLiteral("INSERT INTO login_guards (phone, window_start, tries) VALUES (?, ?, 1) "
                       "ON CONFLICT (phone) DO UPDATE SET "
                       "tries = CASE WHEN login_guards.window_start <= ? THEN 1 ELSE login_guards.tries + 1 END, "
                       "window_start = CASE WHEN login_guards.window_start <= ? THEN ? "
                       "ELSE login_guards.window_start END "
                       "WHERE login_guards.window_start <= ? OR login_guards.tries < ?"),
        {SqlRunner::text(phone), nowMs, ended, ended, nowMs, ended, budget}, &affected);
    if (counted != Done)
        return counted;
    return affected > 0 ? Done : Exists;
}

SqlLoginGuardStore::Outcome SqlLoginGuardStore::clearGuesses(const QString& phone)
{
    return m_sql.exec(QStringLiteral("DELETE FROM login_guards WHERE phone = ?"), {SqlRunner::text(phone)});
}

SqlLoginGuardStore::Outcome SqlLoginGuardStore::knownDevice(qint64 account, const QByteArray& markHash)
{
    return m_sql.selectOne(QStringLiteral("SELECT 1 FROM devices WHERE account_id = ? AND mark_hash = ?"),
                           {account, QString::fromLatin1(markHash)}, {});
}

SqlLoginGuardStore::Outcome SqlLoginGuardStore::keepDevice(qint64 account, const QByteArray& markHash,
                                                           const QString& seenAt, int keep)
{
    const Outcome kept = m_sql.exec(QStringLiteral("INSERT INTO devices (account_id, mark_hash, last_seen) VALUES (?, ?, ?) "
                                                   "ON CONFLICT (account_id, mark_hash) DO UPDATE SET "
                                                   "last_seen = excluded.last_seen"),
                                    {account, QString::fromLatin1(markHash), seenAt});
    if (kept != Done)
        return kept;
    // A computer not seen since `keep` others logged in is a stranger again.
    m_sql.exec(QStringLiteral("DELETE FROM devices WHERE account_id = ? AND mark_hash NOT IN "
                              "(SELECT mark_hash FROM devices WHERE account_id = ? "
                              "ORDER BY last_seen DESC, mark_hash LIMIT ?)"),
               {account, account, keep});
    return Done;
}

SqlLoginGuardStore::Outcome SqlLoginGuardStore::markKey(const QByteArray& made, QByteArray& key)
{
    // Servers starting together on one database each offer a key; the
    // first kept is every server's.
    const Outcome offered = m_sql.exec(QStringLiteral("INSERT INTO mark_key (id, secret) VALUES (1, ?) "
                                                      "ON CONFLICT (id) DO NOTHING"),
                                       {QString::fromLatin1(made)});
    if (offered != Done)
        return offered;
    return m_sql.selectOne(QStringLiteral("SELECT secret FROM mark_key WHERE id = 1"), {},
                           [&](const QSqlQuery& row) { key = row.value(0).toString().toLatin1(); });
}
