#pragma once

#include <QString>

// Which file of the package folder a request path names, if any: only
// plain names below the folder (no ".", "..", hidden or empty segments, no
// backslash or control character), only a regular file, and never one that
// a symbolic link places outside the folder.
class PackageFolder
{
public:
    // `path`: the request's decoded path, "/client/dll/v1.002.zip". The
    // file's absolute path, or empty when it may not be served.
    static QString resolve(const QString& folder, const QString& path);

    // What the package route serves: a file of the folder itself (the
    // subject packages) or of the releases' "client/dll" and
    // "client/program", nothing deeper. A release that a server before
    // this one kept under "updates/client/..." is served from there while
    // the release folders lack it; a signature always comes from the
    // folder that holds its package, so that the two never mix.
    static QString serve(const QString& folder, const QString& path);
};
