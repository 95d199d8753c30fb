#include "EngineMessage.h"

#include "BankDamage.h"

#include <sqlite3.h>

QString engineMessage(sqlite3* db)
{
    if (!db)
        return QString();
    const int code = sqlite3_extended_errcode(db);
    const QString message = (code & 0xff) == SQLITE_NOTADB
        ? QStringLiteral("file is encrypted or is not a database")
        : QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(db)));
    // Every failure of the store's connection is worded here: the one place
    // that sees a damaged bank, whichever statement met it.
    if (BankDamage::isDamage(code)) {
        const char* file = sqlite3_db_filename(db, "main");
        BankDamage::instance()->report(file ? QString::fromUtf8(file) : QString(), code, message);
    }
    return message;
}
