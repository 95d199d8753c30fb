/*
 * Serialises threads on the store's mutex while letting a waiting GUI thread go ahead of workers.
 * Workers stop at a gate while guiWaiting is above zero, and the GUI thread raises that count only
 * when it finds the mutex taken. t_held lets nested locks skip the gate.
 */
#include "StoreLock.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

namespace {

// How many times this thread holds the store's lock.
thread_local int t_held = 0;

struct Gate
{
    QMutex lock;
    QWaitCondition open;
    int guiWaiting = 0;
};

Gate& gate()
{
    static Gate g;
    return g;
}

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

StoreLock::StoreLock(QRecursiveMutex* mutex)
    : m_mutex(mutex)
{
    // Waiting at the gate here could deadlock: the GUI thread may be waiting for the very mutex
    // this thread holds.
    if (t_held > 0) {
        m_mutex->lock();
    } else if (onGuiThread()) {
        if (!m_mutex->try_lock()) {
            Gate& g = gate();
            {
                QMutexLocker locker(&g.lock);
                ++g.guiWaiting;
            }
            m_mutex->lock();
            QMutexLocker locker(&g.lock);
            if (--g.guiWaiting == 0)
                g.open.wakeAll();
        }
    } else {
        Gate& g = gate();
        {
            QMutexLocker locker(&g.lock);
            while (g.guiWaiting > 0)
                g.open.wait(&g.lock);
        }
        m_mutex->lock();
    }
    ++t_held;
}

StoreLock::~StoreLock()
{
    --t_held;
    m_mutex->unlock();
}
