/*
 * Keeps one row per machine, goods and isn: a repeated report refreshes it through an upsert, and
 * the other two calls only read, by exact key or by time last seen.
 */
#include "SqlInstallStore.h"

#include "SqlRunner.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Positions follow the SELECT in installs(); change both together.
StoredInstall installOf(const QSqlQuery& row)
{
    StoredInstall i;
    i.machine = row.value(0).toString();
    i.goods = row.value(1).toString();
    i.isn = row.value(2).toString();
    i.installType = row.value(3).toInt();
    i.dlsId = row.value(4).toInt();
    i.firstSeen = row.value(5).toString();
    i.lastSeen = row.value(6).toString();
    return i;
}

} // namespace

SqlInstallStore::SqlInstallStore(SqlRunner& sql) : m_sql(sql) {}

SqlInstallStore::Outcome SqlInstallStore::recordInstall(const StoredInstall& install, const QString& seenAt)
{
    // seenAt is bound for both times, but a conflict leaves first_seen alone: reported at 10:00
    // and again at 12:00, a row keeps 10:00 as first and takes 12:00 as last. The times inside
    // install are not used.
    const auto text = &SqlRunner::text;
    // One statement: two reports of one machine at the same moment still
    // make one row.
    return m_sql.exec(QStringLiteral("INSERT INTO installs (machine, goods, isn, install_type, dls_id, first_seen, "
                                     "last_seen) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (machine, goods, isn) DO "
                                     "UPDATE SET install_type = excluded.install_type, dls_id = excluded.dls_id, "
                                     "last_seen = excluded.last_seen"),
                      {text(install.machine), text(install.goods), text(install.isn), install.installType,
                       install.dlsId, seenAt, seenAt});
}

SqlInstallStore::Outcome SqlInstallStore::knownInstall(const StoredInstall& install)
{
    const auto text = &SqlRunner::text;
    // The key parts pass through text() as in recordInstall, so both bind the same key; only the
    // row's existence matters.
    return m_sql.selectOne(QStringLiteral("SELECT 1 FROM installs WHERE machine = ? AND goods = ? AND isn = ?"),
                           {text(install.machine), text(install.goods), text(install.isn)}, {});
}

SqlInstallStore::Outcome SqlInstallStore::installs(const QString& since, QList<StoredInstall>& out)
{
    // Filters on last_seen, so an old install reported again lately is listed.
    return m_sql.selectRows(QStringLiteral("SELECT machine, goods, isn, install_type, dls_id, first_seen, last_seen "
                                           "FROM installs WHERE last_seen >= ? "
                                           "ORDER BY last_seen DESC, machine, goods, isn"),
                            {SqlRunner::text(since)}, out, installOf);
}
