// Copies of a whole bank: the live bank written out through the engine's
// backup API (never a plain file copy while the connection is open).
#include "SqliteClass.h"
#include "StoreLock.h"

#include "CipherVfs.h"
#include "ConfigFile.h"
#include "VSQLiteCipherDriver.h"

#include <QDebug>
#include <QFile>
#include <QSqlDriver>

#include <sqlite3.h>

namespace {

QByteArray bankKey()
{
    return ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8();
}

sqlite3* openFile(const QString& file, int flags)
{
    sqlite3* handle = nullptr;
    if (CipherVfs::registerVfs() != SQLITE_OK)
        return nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, flags, CipherVfs::name()) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it has to be closed here.
        sqlite3_close(handle);
        return nullptr;
    }
    return handle;
}

} // namespace

int SqliteClass::copyOpenDBTo(const QString& file, QString* error)
{
    StoreLock locker(&m_mutex);
    auto failed = [error](const QString& text) {
        qDebug() << "[Error:]" << text;
        if (error)
            *error = text;
        return -1;
    };
    if (!m_db.isOpen() || !m_db.driver())
        return failed(QStringLiteral("copyOpenDBTo:数据库没有打开"));
    sqlite3* from = m_db.driver()->handle().value<sqlite3*>();
    QFile::remove(file);
    sqlite3* to = openFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!from || !to) {
        // Either handle may be the missing one; sqlite3_close does nothing on null.
        sqlite3_close(to);
        return failed(QStringLiteral("copyOpenDBTo:无法创建[%1]").arg(file));
    }
    // The key is set before the backup writes its first page. A bank opened without a password is
    // copied without one.
    if (!m_db.password().isEmpty()) {
        const QByteArray key = bankKey();
        CipherVfs::key(to, key.constData(), key.size());
    }
    int rc = SQLITE_ERROR;
    if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main")) {
        // A page count of -1 copies the whole bank in one step, which ends in SQLITE_DONE.
        rc = sqlite3_backup_step(backup, -1);
        const int finish = sqlite3_backup_finish(backup);
        // Success needs both calls: the result of finish replaces SQLITE_DONE, while an error from
        // the step is kept.
        if (rc == SQLITE_DONE)
            rc = finish;
    } else {
        rc = sqlite3_errcode(to);
    }
    // Read before the close, because the message belongs to the handle.
    const QString message = QString::fromUtf8(sqlite3_errmsg(to));
    sqlite3_close(to);
    if (rc != SQLITE_OK) {
        // A copy that stopped half-way is removed, so no partial bank stays under that name.
        QFile::remove(file);
        return failed(QStringLiteral("copyOpenDBTo:%1").arg(message));
    }
    return 0;
}
