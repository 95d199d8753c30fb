#pragma once

#include <QString>

// Stands in for the Windows file attributes: a file is "normal" when its
// owner may write it, and making it normal adds only the owner-write bit.
class FileAttributes
{
public:
    static bool isOwnerWritable(const QString& path);
    // False when the file is missing or its permissions cannot be changed.
    static bool makeWritable(const QString& path);
};
