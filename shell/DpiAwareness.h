#pragma once

#include <QtGlobal>

// Makes the process DPI-aware and sets "QT_SCALE_FACTOR" from the
// screen scale unless the user set it. Must run before the application
// object exists. Returns
// whether the awareness call succeeded.
bool setupDpiAwareness();

// Logical horizontal DPI of the screen divided by 96.
double dpiScale();

// The scale rounded to the nearest whole number, halves away from zero.
int devicePixelRatioFor(double scale);
