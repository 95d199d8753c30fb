/*
 * Joins the stores of all domains over one SqlRunner base, so that they share its database. That
 * base is private, so opening is offered again here by forwarding to it, and the probe runs a real
 * query through it.
 */
#include "Storage.h"

#include <QSqlQuery>
#include <QVariant>

Storage::Storage(const QString& dataDir, const QString& databaseUrl)
    // The runner, the first base, is made before the stores it is handed to.
    : SqlRunner(dataDir, databaseUrl), SqlAccountStore(*static_cast<SqlRunner*>(this)),
      SqlSessionStore(*static_cast<SqlRunner*>(this)), SqlRecordStore(*static_cast<SqlRunner*>(this)),
      SqlFeedbackStore(*static_cast<SqlRunner*>(this)), SqlReleaseStore(*static_cast<SqlRunner*>(this)),
      SqlSubjectStore(*static_cast<SqlRunner*>(this)), SqlInstallStore(*static_cast<SqlRunner*>(this)),
      SqlLoginGuardStore(*static_cast<SqlRunner*>(this))
{
}

bool Storage::open(QString* error)
{
    return SqlRunner::open(error);
}

Storage::Outcome Storage::probe(QString* detail)
{
    qint64 accounts = 0;
    const Outcome counted = selectOne(QStringLiteral("SELECT COUNT(*) FROM accounts"), {},
                                      [&accounts](const QSqlQuery& row) { accounts = row.value(0).toLongLong(); });
    // Whatever stopped the count is reported as Unavailable, and `detail` is then left as the
    // caller had it.
    if (counted != Done)
        return Unavailable;
    *detail = QStringLiteral("%1，%2 个账号").arg(dialect().name()).arg(accounts);
    return Done;
}
