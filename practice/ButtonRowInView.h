#pragma once

#include <QList>

class QWidget;

// A question cell's row of action buttons ("显示答案 / 收藏 / 添加笔记 /
// 纠错") stays whole in view when an answer opens above it: the answer and
// the explanation grow the cell, and the row would slide under whatever
// lies below the page's question area, where a click meant for a button
// hits the explanation instead. The nearest scroll area around the row is
// scrolled, as little as will do, once the layouts have taken the growth.
// The cell's top (its number and type heading) stays in view too: in a
// cell taller than the area (at 1366×768 a five-option question with its
// explanation is) the head wins, the page scrolls no further than puts the
// head at the area's top, and the row is a scroll away; a row that would
// then be cut at the area's bottom is shown whole instead.
class ButtonRowInView
{
public:
    // The visible ones of `buttons` (children of `cell`) after the current
    // event has been handled.
    static void keep(QWidget* cell, const QList<QWidget*>& buttons);
    // Does it now; true when the row is whole in view afterwards.
    static bool keepNow(QWidget* cell, const QList<QWidget*>& buttons);

    // The scroll value that shows the span [top, bottom] of the contents,
    // `margin` around it, in a viewport `height` high that now shows from
    // `value` on; the span's bottom wins when it does not fit.
    static int scrollValue(int value, int height, int top, int bottom, int margin);
};
