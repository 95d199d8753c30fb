#include "SqlDialect.h"

#include "PostgresDialect.h"
#include "SqliteDialect.h"

std::unique_ptr<SqlDialect> SqlDialect::choose(const QString& dataDir, const QString& databaseUrl)
{
    if (databaseUrl.isEmpty())
        return std::unique_ptr<SqlDialect>(new SqliteDialect(dataDir));
    return std::unique_ptr<SqlDialect>(new PostgresDialect(databaseUrl));
}
