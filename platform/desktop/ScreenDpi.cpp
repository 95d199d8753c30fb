/*
 * Asks Qt for the primary screen's DPI and falls back to 96 whenever there is no usable answer.
 */
#include "ScreenDpi.h"

#include <QGuiApplication>
#include <QScreen>

qreal ScreenDpi::logicalDpi()
{
    // The cast also fails for a plain QCoreApplication, which has no screens.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 96.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96.0;
    const qreal dpi = screen->logicalDotsPerInchX();
    return dpi > 0 ? dpi : 96.0;
}

bool ScreenDpi::setProcessDpiAware()
{
    return false;
}
