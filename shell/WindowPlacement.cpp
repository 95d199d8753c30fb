/*
 * Computes the top-left point that centres a window, picking the area from the screen list and
 * halving the space left over.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>

QPoint WindowPlacement::centred(const QSize& windowSize)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return QPoint(0, 0);
    const QSize area = screens.size() == 1 ? screens.first()->virtualGeometry().size()
                                           : screens.first()->geometry().size();
    return centredIn(area, windowSize);
}

QPoint WindowPlacement::centredIn(const QSize& area, const QSize& windowSize)
{
    // A window larger than the area gets negative coordinates: width 1000 in 800 gives x = -100.
    return QPoint((area.width() - windowSize.width()) / 2, (area.height() - windowSize.height()) / 2);
}
