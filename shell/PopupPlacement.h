#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a drop-down panel opens under the title-bar button that shows it:
// just below the button, starting one button width to its left, then moved
// back inside the main window and inside the screen's available area (the
// screen wins where the window itself stands partly off screen). All
// rectangles are in the coordinates the panel is moved in.
class PopupPlacement
{
public:
    static QPoint below(const QRect& button, const QSize& panel, const QRect& window, const QRect& available);
};
