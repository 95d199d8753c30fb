/*
 * Adds releases and finds the newest of a kind, each through the shared runner, which supplies the
 * connection and logs failures; the store keeps no other state.
 */
#include "SqlReleaseStore.h"

#include "SqlRunner.h"

#include <QSqlQuery>
#include <QVariant>

SqlReleaseStore::SqlReleaseStore(SqlRunner& sql) : m_sql(sql) {}

SqlReleaseStore::Outcome SqlReleaseStore::addRelease(const QString& kind, const QString& version,
                                                     qint64 versionMilli, const QString& sha256,
                                                     const QString& releasedAt)
{
    const Outcome found = m_sql.selectOne(QStringLiteral("SELECT 1 FROM releases WHERE kind = ? AND version = ?"),
                                          {kind, version}, SqlRunner::RowReader());
    // NotFound leads on to the insert; a row found becomes Exists, and Unavailable passes through.
    if (found != NotFound)
        return found == Done ? Exists : found;
    return m_sql.exec(QStringLiteral("INSERT INTO releases (kind, version, version_milli, sha256, released_at) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {kind, version, versionMilli, sha256, releasedAt});
}

SqlReleaseStore::Outcome SqlReleaseStore::latestRelease(const QString& kind, QString& version)
{
    // Ordered by the number, as text would put "10.0" below "9.0"; the higher id wins a tie, and
    // `version` stays untouched on NotFound.
    return m_sql.selectOne(
        QStringLiteral("SELECT version FROM releases WHERE kind = ? ORDER BY version_milli DESC, id DESC"), {kind},
        [&version](const QSqlQuery& row) { version = row.value(0).toString(); });
}
