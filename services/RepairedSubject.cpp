/*
 * Compares the subject code now in the bank with an earlier one and empties the stored
 * synchronisation value when they differ.
 */
#include "RepairedSubject.h"

#include "BankSchema.h"
#include "SqliteClass.h"

#include <QDebug>

bool RepairedSubject::followCode(SqliteClass& store, const QString& earlierCode, QString* error)
{
    QString code;
    QString memo;
    if (store.selectSysConfig(QStringLiteral("sysKeMu"), code, memo, error) == -1)
        return false;
    // An unchanged code keeps its synchronisation times, so nothing is written.
    if (code == earlierCode)
        return true;
    qDebug() << "the repaired bank carries subject code" << code << "in place of" << earlierCode
             << ": its synchronisation starts afresh";
    return store.setSysConfig(BankSchema::kSysDataSynchronization, QString(), error) == 0;
}
