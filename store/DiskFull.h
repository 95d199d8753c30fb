#pragma once

#include <QString>

// A write that failed for lack of space, told apart from any other failure:
// the file it failed on is sound, and only room on the disk is missing.
class DiskFull
{
public:
    // From a reason as errors travel here ("<statement>:<engine's words>",
    // or a system's words): the engine's SQLITE_FULL or the system's ENOSPC.
    static bool in(const QString& reason);
    // The words the user reads for it: "磁盘空间不足".
    static QString words();
};
