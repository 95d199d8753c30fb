/*
 * Counts an exhausted quota as a full disk, and searches the engine's text for a phrase because a
 * statement may precede it.
 */
#include "DiskFull.h"

#include <cerrno>

bool DiskFull::in(const SystemError& error)
{
    return error.number() == ENOSPC || error.number() == EDQUOT;
}

bool DiskFull::in(const QString& engineReason)
{
    // SQLITE_FULL reads "database or disk is full".
    return engineReason.contains(QLatin1String("disk is full"), Qt::CaseInsensitive);
}

QString DiskFull::words()
{
    return QStringLiteral("磁盘空间不足");
}
