#include "ButtonRowInView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

namespace {

const int kMargin = 6;

QScrollArea* enclosingArea(QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    }
    return nullptr;
}

} // namespace

int ButtonRowInView::scrollValue(int value, int height, int top, int bottom, int margin)
{
    int wanted = value;
    if (top - margin < wanted)
        wanted = top - margin;
    if (bottom + margin > wanted + height)
        wanted = bottom + margin - height;
    return wanted;
}

void ButtonRowInView::keep(QWidget* cell, const QList<QWidget*>& buttons)
{
    if (buttons.isEmpty() || !buttons.first())
        return;
    QList<QPointer<QWidget>> held;
    for (QWidget* b : buttons)
        held << b;
    QPointer<QWidget> heldCell = cell;
    QTimer::singleShot(0, buttons.first(), [held, heldCell] {
        QList<QWidget*> alive;
        for (const QPointer<QWidget>& b : held) {
            if (b)
                alive << b.data();
        }
        keepNow(heldCell.data(), alive);
    });
}

bool ButtonRowInView::keepNow(QWidget* cell, const QList<QWidget*>& buttons)
{
    QScrollArea* area = nullptr;
    for (QWidget* b : buttons) {
        if (b && (area = enclosingArea(b)))
            break;
    }
    if (!area || !area->widget())
        return false;
    // The growth reaches the area's contents through posted layout requests,
    // one level at a time.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    QWidget* contents = area->widget();
    QRect row;
    for (QWidget* b : buttons) {
        if (b && b->isVisibleTo(contents) && contents->isAncestorOf(b))
            row |= QRect(b->mapTo(contents, QPoint(0, 0)), b->size());
    }
    if (row.isEmpty())
        return false;
    QScrollBar* bar = area->verticalScrollBar();
    const int height = area->viewport()->height();
    // From the cell's top down to the row while the reader sees that top;
    // when both do not fit, the head wins: the number and type of the
    // question just answered stay in view, and the row is a scroll away.
    int top = row.top();
    int headTop = -1;
    if (cell && contents->isAncestorOf(cell)) {
        const int cellTop = cell->mapTo(contents, QPoint(0, 0)).y();
        if (cellTop >= bar->value() && cellTop < bar->value() + height) {
            top = qMin(top, cellTop);
            headTop = cellTop;
        }
    }
    int wanted = scrollValue(bar->value(), height, top, row.bottom() + 1, kMargin);
    if (headTop >= 0)
        wanted = qMin(wanted, qMax(bar->value(), headTop - kMargin));
    // Never half a row: where keeping the head would leave the row cut at
    // the area's bottom, the row is shown whole.
    if (row.top() < wanted + height && row.bottom() + 1 > wanted + height)
        wanted = row.bottom() + 1 + kMargin - height;
    bar->setValue(qBound(bar->minimum(), wanted, bar->maximum()));
    const int shownTop = bar->value();
    return row.top() >= shownTop && row.bottom() + 1 <= shownTop + height;
}
