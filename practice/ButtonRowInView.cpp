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
    if (bottom + margin > wanted + height)
        wanted = bottom + margin - height;
    if (top - margin < wanted)
        wanted = top - margin;
    return wanted;
}

void ButtonRowInView::keep(const QList<QWidget*>& buttons)
{
    if (buttons.isEmpty() || !buttons.first())
        return;
    QList<QPointer<QWidget>> held;
    for (QWidget* b : buttons)
        held << b;
    QTimer::singleShot(0, buttons.first(), [held] {
        QList<QWidget*> alive;
        for (const QPointer<QWidget>& b : held) {
            if (b)
                alive << b.data();
        }
        keepNow(alive);
    });
}

bool ButtonRowInView::keepNow(const QList<QWidget*>& buttons)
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
    const int wanted = scrollValue(bar->value(), height, row.top(), row.bottom() + 1, kMargin);
    bar->setValue(qBound(bar->minimum(), wanted, bar->maximum()));
    const int shownTop = bar->value();
    return row.top() >= shownTop && row.bottom() + 1 <= shownTop + height;
}
