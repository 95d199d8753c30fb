/*
 * Tests and sets the owner-write bit through Qt's permission flags, passing the other bits back as
 * they were read.
 */
#include "FileAttributes.h"

#include <QFile>
#include <QFileInfo>

bool FileAttributes::isOwnerWritable(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && (info.permissions() & QFileDevice::WriteOwner);
}

bool FileAttributes::makeWritable(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    const QFileDevice::Permissions current = QFile::permissions(path);
    // An already writable file succeeds here without any attempt to change its permissions.
    if (current & QFileDevice::WriteOwner)
        return true;
    return QFile::setPermissions(path, current | QFileDevice::WriteOwner);
}
