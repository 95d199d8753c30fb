#pragma once

#include <QString>

struct ServerSettings;

// The folders the server writes while it serves: the data folder and the
// reply spool's. Made at start when they are missing, and tried with a
// write, so that a folder the server cannot use stops it with its name
// and cause instead of failing every large reply later.
namespace WorkFolders {

// False with a one-line reason naming the folder.
bool prepare(const ServerSettings& settings, QString* error);
// Makes `folder` and whatever is missing above it, each the owner's only
// whatever the umask; false with errno set when one cannot be made.
bool makeOwnersOnly(const QString& folder);
// A warning naming `folder` and its fix when it exists and others than its
// owner may enter it; empty otherwise.
QString othersMayRead(const QString& folder);

} // namespace WorkFolders
