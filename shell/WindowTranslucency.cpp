#include "WindowTranslucency.h"

#include "TranslucentStyledBackground.h"
#include "WindowShapeMask.h"

#include <QGuiApplication>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <QX11Info>

namespace {
int& fixedAnswer()
{
    static int answer = -1;
    return answer;
}
}

bool WindowTranslucency::translucentFor(const QString& platform, bool compositorRunning)
{
    // Wayland always composites; under X it depends on a running manager;
    // offscreen, VNC and framebuffer platforms draw no alpha at all.
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    if (platform == QLatin1String("xcb"))
        return compositorRunning;
    return false;
}

bool WindowTranslucency::available()
{
    if (fixedAnswer() != -1)
        return fixedAnswer() == 1;
    const QString platform = QGuiApplication::platformName();
    const bool running = platform == QLatin1String("xcb") && QX11Info::isPlatformX11()
                         && QX11Info::isCompositingManagerRunning();
    return translucentFor(platform, running);
}

void WindowTranslucency::setAvailableForTesting(int available)
{
    fixedAnswer() = available;
}

void WindowTranslucency::apply(QWidget* window)
{
    if (available()) {
        window->setAttribute(Qt::WA_TranslucentBackground);
        TranslucentStyledBackground::install(window);
        // The shadow drawn into the panel picture goes with the margin; the
        // compositor's own takes its place.
        WindowShapeMask::install(window);
        return;
    }
    window->setAttribute(Qt::WA_TranslucentBackground, false);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    WindowShapeMask::install(window);
}
