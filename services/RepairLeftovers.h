#pragma once

#include <QString>

// What a 数据修复 killed part-way leaves in the program folder: its work
// folder (the package, the unpacked bank and the merge's copy, about three
// times the bank), which would otherwise stay until the next repair.
class RepairLeftovers
{
public:
    // Removes the work folder under `programFolder` when it is a folder of
    // its own: a link of that name is neither followed nor removed, a file
    // is left, and links inside it go as links. Only at a start that holds
    // the folder's lock (SingleInstanceGuard::heldHere), where no repair of
    // another process can be using it. True when no work folder is left.
    static bool sweep(const QString& programFolder);
};
