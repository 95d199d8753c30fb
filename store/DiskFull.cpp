#include "DiskFull.h"

bool DiskFull::in(const QString& reason)
{
    // SQLITE_FULL reads "database or disk is full"; ENOSPC "No space left
    // on device".
    return reason.contains(QLatin1String("disk is full"), Qt::CaseInsensitive)
           || reason.contains(QLatin1String("no space"), Qt::CaseInsensitive);
}

QString DiskFull::words()
{
    return QStringLiteral("磁盘空间不足");
}
