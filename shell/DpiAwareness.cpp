#include "DpiAwareness.h"

#include "ScreenDpi.h"

#include <QByteArray>

#include <cmath>

bool setupDpiAwareness()
{
    const bool ok = ScreenDpi::setProcessDpiAware();

    const int ratio = devicePixelRatioFor(dpiScale());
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
