#include "DpiAwareness.h"

#include "ScreenDpi.h"

#include <QByteArray>
#include <QDebug>

#include <cmath>

bool setupDpiAwareness()
{
    // The per-monitor call exists only on Windows.
    const bool perMonitorFound = false;
    qDebug() << "SetProcessDpiAwareness---" << perMonitorFound;
    const bool ok = ScreenDpi::setProcessDpiAware();

    const int ratio = devicePixelRatioFor(dpiScale());
    qDebug() << "sca:" << ratio;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(ratio));
    return ok;
}

double dpiScale()
{
    return ScreenDpi::logicalDpi() / 96.0;
}

int devicePixelRatioFor(double scale)
{
    return int(std::lround(scale));
}
