#pragma once

#include <QtGlobal>

// Stands in for the Windows display calls: the screen's logical DPI.
class ScreenDpi
{
public:
    // Logical horizontal DPI of the primary screen; 96 before the
    // application object exists or without a screen.
    static qreal logicalDpi();
    // Per-monitor DPI awareness is a Windows notion; nothing to do here.
    static bool setProcessDpiAware();
};
