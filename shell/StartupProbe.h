#pragma once

#include <QtGlobal>

class QWidget;

// Start-up timestamps for the start-up benchmark. Only when the environment
// has KESTROVA_STARTUP_PROBE set: after the first paint of a watched widget
// one line goes to standard error,
//   "startup-probe <name> <monotonic ms> <resident kB>",
// once per name. Otherwise nothing is watched and nothing printed.
class StartupProbe
{
public:
    static bool enabled();
    static void markAfterPaint(QWidget* widget, const char* name);

    // The clock both the program and the start-up benchmark read, and the
    // resident memory of this process (-1 when unknown).
    static qint64 monotonicMs();
    static qint64 residentKb();
};
