#pragma once

#include <QPoint>
#include <QSize>

// Where the splash and the main window go when they are centred: on the
// desktop with one screen, on the size of screen 0 with several (that
// screen's own position is not added).
class WindowPlacement
{
public:
    static QPoint centred(const QSize& windowSize);
    static QPoint centredIn(const QSize& area, const QSize& windowSize);
};
