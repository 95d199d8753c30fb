/*
 * Picks the database backend by whether a database URL is set, and writes string lists as
 * PostgreSQL array text.
 */
#include "SqlDialect.h"

std::unique_ptr<SqlDialect> SqlDialect::choose(const QString& dataDir, const QString& databaseUrl)
{
    return databaseUrl.isEmpty() ? sqlite(dataDir) : postgres(databaseUrl);
}

QString SqlDialect::arrayText(const QStringList& items)
{
    QString out;
    out.reserve(2 + items.size() * 8);
    out += QLatin1Char('{');
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += QLatin1Char('"');
        // Items a"b and c become {"a\"b","c"}; an empty list gives {}, and an empty item gives "".
        for (const QChar c : items.at(i)) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out += QLatin1Char('"');
    }
    out += QLatin1Char('}');
    return out;
}
