#include "SqlDialect.h"

std::unique_ptr<SqlDialect> SqlDialect::choose(const QString& dataDir, const QString& databaseUrl)
{
    return databaseUrl.isEmpty() ? sqlite(dataDir) : postgres(databaseUrl);
}
