/*
 * Keeps accounts in SQL, running each statement through the shared SqlRunner and passing its
 * outcome back to the caller. Callers name an account by phone; findAccount() turns that into the
 * id under which the other tables hold its rows, and both adding and removing an account start
 * with it.
 */
#include "SqlAccountStore.h"

#include "SqlRunner.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

SqlAccountStore::SqlAccountStore(SqlRunner& sql) : m_sql(sql) {}

SqlAccountStore::Outcome SqlAccountStore::addAccount(const QString& phone, const QByteArray& passwordHash)
{
    qint64 id = 0;
    QByteArray hash;
    const Outcome found = findAccount(phone, id, hash);
    // NotFound is the one result that lets the insert go ahead: Done means the phone is taken, and
    // any other outcome is a store failure passed on as it is.
    if (found != NotFound)
        return found == Done ? Exists : found;
    if (m_sql.exec(QStringLiteral("INSERT INTO accounts (phone, password_hash, created_at) VALUES (?, ?, ?)"),
                   {phone, QString::fromLatin1(passwordHash),
                    QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)})
        == Done)
        return Done;
    // Made at the same moment by another request.
    return findAccount(phone, id, hash) == Done ? Exists : Unavailable;
}

SqlAccountStore::Outcome SqlAccountStore::setPassword(const QString& phone, const QByteArray& passwordHash)
{
    int affected = 0;
    const Outcome updated = m_sql.exec(QStringLiteral("UPDATE accounts SET password_hash = ? WHERE phone = ?"),
                                       {QString::fromLatin1(passwordHash), phone}, &affected);
    if (updated != Done)
        return updated;
    // An UPDATE that matches no row still succeeds, so the affected count is what tells an unknown
    // phone from a changed password.
    if (affected < 1)
        return NotFound;
    // A new password ends every session of the old one.
    return m_sql.exec(QStringLiteral("DELETE FROM tokens WHERE account_id IN (SELECT id FROM accounts WHERE phone = ?)"),
                      {phone});
}

SqlAccountStore::Outcome SqlAccountStore::removeAccount(const QString& phone)
{
    qint64 id = 0;
    QByteArray hash;
    const Outcome found = findAccount(phone, id, hash);
    if (found != Done)
        return found;
    // Takes the id found above, since the deletes go by account id, except login_guards, which is
    // keyed by phone.
    return m_sql.transaction([this, id, &phone] {
        if (m_sql.exec(QStringLiteral("DELETE FROM login_guards WHERE phone = ?"), {phone}) != Done)
            return Unavailable;
        // The accounts row goes last, after the rows that refer to its id; the first failing
        // statement ends the loop and its outcome is handed to transaction().
        for (const char* statement : {"DELETE FROM tokens WHERE account_id = ?", "DELETE FROM records WHERE account_id = ?",
                                      "DELETE FROM record_counts WHERE account_id = ?",
                                      "DELETE FROM record_count_changes WHERE account_id = ?",
                                      "DELETE FROM read_marks WHERE account_id = ?", "DELETE FROM devices WHERE account_id = ?",
                                      "DELETE FROM accounts WHERE id = ?"}) {
            const Outcome removed = m_sql.exec(QLatin1String(statement), {id});
            if (removed != Done)
                return removed;
        }
        return Done;
    });
}

SqlAccountStore::Outcome SqlAccountStore::accountPhones(QStringList& phones)
{
    // Phones are appended in sorted order; the list is not cleared first, so entries the caller
    // already had stay in front.
    return m_sql.select(QStringLiteral("SELECT phone FROM accounts ORDER BY phone"), {},
                        [&phones](const QSqlQuery& row) { phones << row.value(0).toString(); });
}

SqlAccountStore::Outcome SqlAccountStore::findAccount(const QString& phone, qint64& id, QByteArray& passwordHash)
{
    return m_sql.selectOne(QStringLiteral("SELECT id, password_hash FROM accounts WHERE phone = ?"), {phone},
                           [&](const QSqlQuery& row) {
                               // The hash is written as Latin-1 text by addAccount() and
                               // setPassword(), so toLatin1() gives back the same bytes.
                               id = row.value(0).toLongLong();
                               passwordHash = row.value(1).toString().toLatin1();
                           });
}
