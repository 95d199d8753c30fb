#pragma once

#include "SystemError.h"

#include <QString>

// A write that failed for lack of space, told apart from any other failure:
// the file it failed on is sound, and only room on the disk is missing.
class DiskFull
{
public:
    // A system call's failure, by its error number (ENOSPC, EDQUOT): its
    // words are in the user's language and never matched.
    static bool in(const SystemError& error);
    // The engine's reason as errors travel here ("<statement>:<engine's
    // words>"): SQLITE_FULL, whose words the engine gives in English only.
    static bool in(const QString& engineReason);
    // The words the user reads for it: "磁盘空间不足".
    static QString words();
};
