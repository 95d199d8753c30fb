#pragma once

#include "ReleaseStore.h"

class SqlRunner;

// Update releases in the releases table, each version of a kind once.
class SqlReleaseStore : public ReleaseStore
{
public:
    explicit SqlReleaseStore(SqlRunner& sql);

    Outcome addRelease(const QString& kind, const QString& version, qint64 versionMilli, const QString& sha256,
                       const QString& releasedAt) override;
    Outcome latestRelease(const QString& kind, QString& version) override;

private:
    SqlRunner& m_sql;
};
