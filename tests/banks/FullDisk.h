#pragma once

#include <QByteArray>

// A disk that fills up when a test says so: a layer of SQLite files made
// the default, so that the review schedule's files and, when it is put in
// place before the first store opens (initTestCase), the banks under the
// cipher layer go through it. While the disk is full every write that
// would make a file longer fails as ENOSPC makes it fail: SQLITE_FULL,
// "database or disk is full". Pages already on the disk are still written
// in place, as a real full disk allows.
class FullDisk
{
public:
    // Once per process; false when SQLite has no default to wrap.
    static bool install();
    // `only`: the disk is full for the files whose path holds it (the
    // schedule's ".review.db", its journal included), as when one file's
    // writes found room and the next one's did not.
    static void setFull(bool full, const QByteArray& only = QByteArray());
    static bool isFull();

    // Full while it lives.
    class Scope
    {
    public:
        Scope() { setFull(true); }
        ~Scope() { setFull(false); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};
