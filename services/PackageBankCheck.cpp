/*
 * Opens a bank file on a throwaway connection and looks for its question table. Missing files and
 * symbolic links are refused before a connection is made.
 */
#include "PackageBankCheck.h"

#include "VSQLiteCipherDriver.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

bool PackageBankCheck::opensWithKey(const QString& file, QString* error)
{
    const QFileInfo info(file);
    if (!info.isFile() || info.isSymLink()) {
        if (error)
            *error = QStringLiteral("缺少[%1]数据库文件.").arg(file);
        return false;
    }
    static int serial = 0;
    // A fresh name for each check, because addDatabase would replace a connection of the same
    // name.
    const QString name = QStringLiteral("bankfilecheck-%1").arg(++serial);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(new VSQLiteCipherDriver(nullptr), name);
        db.setDatabaseName(info.absoluteFilePath());
        // Any password makes the driver use the configured key.
        db.setPassword(QStringLiteral("key"));
        if (db.open()) {
            QSqlQuery query(db);
            // A wrong key may show only at the first read, so a failed query is reported as a
            // password error, and so is a missing table.
            ok = query.exec(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = 'tQue'"))
                && query.next() && query.value(0).toInt() == 1;
            if (!ok && error)
                *error = QStringLiteral("错误的数据库密码:%1").arg(file);
        } else if (error) {
            *error = QStringLiteral("打开[%1]数据库失败.").arg(file);
        }
        db.close();
    }
    // Both db and query must be gone by now, hence the inner block; Qt warns about removing a
    // connection still in use.
    QSqlDatabase::removeDatabase(name);
    return ok;
}
