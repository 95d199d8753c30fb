/*
 * Prints one line of timing and memory for a widget's first paint. markAfterPaint turns away
 * repeated names and hangs a PaintWatcher on the widget; the watcher sees the paint event, posts
 * an event to itself, prints when that arrives and then deletes itself.
 */
#include "StartupProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QSet>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

QSet<QByteArray>& marked()
{
    static QSet<QByteArray> names;
    return names;
}

class PaintWatcher : public QObject
{
public:
    PaintWatcher(QWidget* widget, const QByteArray& name)
        : QObject(widget)
        , m_name(name)
    {
        widget->installEventFilter(this);
        widget->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // One paint is enough: later ones pass unseen, so a watcher prints a single line.
            watched->removeEventFilter(this);
            // Printed once the paint pass has been handed to the window
            // system: a high-priority event comes before whatever else is
            // waiting in the queue, so that does not count as painting.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        std::fprintf(stderr, "startup-probe %s %lld %lld\n", m_name.constData(),
                     static_cast<long long>(StartupProbe::monotonicMs()),
                     static_cast<long long>(StartupProbe::residentKb()));
        std::fflush(stderr);
        deleteLater();
        return true;
    }

private:
    QByteArray m_name;
};

}

bool StartupProbe::enabled()
{
    // Read at the first call and kept; a variable set later in the process changes nothing.
    static const bool on = qEnvironmentVariableIsSet("KESTROVA_STARTUP_PROBE");
    return on;
}

void StartupProbe::markAfterPaint(QWidget* widget, const char* name)
{
    if (!enabled() || !widget || marked().contains(name))
        return;
    // The name is used up here, not at the print: a widget destroyed before it paints takes its
    // watcher with it, and the name then gives no line.
    marked().insert(name);
    new PaintWatcher(widget, name);
}

qint64 StartupProbe::monotonicMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 12 s and 345678901 ns give 12000 + 345 = 12345.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

qint64 StartupProbe::residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return -1;
    // The second field counts resident pages: 5000 pages of 4096 bytes give 5000 * 4 = 20000 kB.
    return fields.at(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024);
}
