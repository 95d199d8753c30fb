/*
 * Declares the SQL-backed install store, whose calls all go through one borrowed runner.
 */
#pragma once

#include "InstallStore.h"

class SqlRunner;

// The install reports in the installs table.
class SqlInstallStore : public InstallStore
{
public:
    explicit SqlInstallStore(SqlRunner& sql);

    Outcome recordInstall(const StoredInstall& install, const QString& seenAt) override;
    Outcome knownInstall(const StoredInstall& install) override;
    Outcome installs(const QString& since, QList<StoredInstall>& out) override;

private:
    // Held by reference, so the runner must outlive the store.
    SqlRunner& m_sql;
};
