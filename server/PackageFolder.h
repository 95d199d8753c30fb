#pragma once

#include <QString>

// Which file of the package folder a request path names, if any: only
// plain names below the folder (no ".", "..", hidden or empty segments, no
// backslash or control character), only a regular file, and never one that
// a symbolic link places outside the folder.
class PackageFolder
{
public:
    // `path`: the request's decoded path, "/updates/v1.002.zip". The file's
    // absolute path, or empty when it may not be served.
    static QString resolve(const QString& folder, const QString& path);
};
