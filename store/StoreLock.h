#pragma once

class QRecursiveMutex;

// The store's lock, taken by every statement and operation on its one
// connection. The lock alone is not fair: a worker running statement after
// statement takes it again before a woken waiter runs, so the window could
// wait for the worker's whole task. Here a thread about to take the lock
// afresh first lets the GUI thread through while it waits; a thread that
// already holds it (nested statements) never waits at that gate.
class StoreLock
{
public:
    explicit StoreLock(QRecursiveMutex* mutex);
    ~StoreLock();

    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    QRecursiveMutex* m_mutex;
};
