#include "EngineMessage.h"

#include <sqlite3.h>

QString engineMessage(sqlite3* db)
{
    if (!db)
        return QString();
    if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_NOTADB)
        return QStringLiteral("file is encrypted or is not a database");
    return QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(db)));
}
