/*
 * Fits a message box to its wrapped text by shifting everything below the label by one signed
 * height difference.
 */
#include "MessageFit.h"

#include <QLabel>

int MessageFit::grow(QLabel* label, int minimumHeight, const QList<QWidget*>& below, QWidget* box)
{
    // The style sheet's font, which sets the lines' height.
    label->ensurePolished();
    const int wanted = qMax(minimumHeight, label->heightForWidth(label->width()));
    // A 40-pixel label that needs 70 gives 30.
    const int grow = wanted - label->height();
    if (grow == 0)
        return 0;
    label->resize(label->width(), wanted);
    for (QWidget* widget : below)
        widget->move(widget->x(), widget->y() + grow);
    box->resize(box->width(), box->height() + grow);
    return grow;
}
