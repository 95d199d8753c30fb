#include "DpiAwareness.h"

#include "ScreenDpi.h"

#include <QByteArray>

#include <cmath>

bool setupDpiAwareness()
{
    const bool ok = ScreenDpi::setProcessDpiAware();

    // A scale the user set (QT_SCALE_FACTOR=2 on a high-DPI screen) wins.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", QByteArray::number(devicePixelRatioFor(dpiScale())));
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
