#pragma once

#include <QString>

#include "SystemError.h"

// Removing and copying folder trees without ever following a symbolic link:
// a link found inside a tree is removed itself (never what it points to) and
// is skipped when copying. Hidden files are included.
class FolderTree
{
public:
    // Deletes `path` with everything in it; `path` itself may be a link
    // (only the link goes) or a plain file. A missing path counts as
    // removed. False when anything is left.
    static bool remove(const QString& path);

    // Copies the tree under `source` into `target` (created when missing),
    // replacing files of the same name when `overwrite` is set and leaving
    // them otherwise. Links under `source` are skipped; a `source` or
    // `target` that is itself a link is refused. False at the first failure,
    // with its reason (the system's error number, the file) in `error`.
    static bool copy(const QString& source, const QString& target, bool overwrite = true,
                     SystemError* error = nullptr);

    // Makes `path` and its missing parents; false when a part of it is a
    // file.
    static bool makePath(const QString& path);
};
