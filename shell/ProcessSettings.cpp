/*
 * Runs the DPI awareness set-up, then has DisplayEnvironment avoid OpenGL.
 */
#include "ProcessSettings.h"

#include "DisplayEnvironment.h"
#include "DpiAwareness.h"

void ProcessSettings::apply()
{
    setupDpiAwareness();
    DisplayEnvironment::avoidOpenGl();
}
