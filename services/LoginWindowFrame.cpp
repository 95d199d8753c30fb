/*
 * Fills a window white and draws black outlines of falling opacity; call it from the window's
 * paintEvent.
 */
#include "LoginWindowFrame.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace LoginWindowFrame {

void paint(QWidget* window)
{
    QPainter painter(window);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect rect = window->rect();
    painter.fillRect(rect, Qt::white);
    for (int i = 0; i < 10; ++i) {
        QColor colour(0, 0, 0);
        // Alpha is 150 at i = 0, 100 at i = 1, 50 at i = 4 and 0 at i = 9.
        colour.setAlpha(int(150 - 50 * std::sqrt(double(i))));
        painter.setPen(colour);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(-i, -i, i, i));
    }
}

} // namespace LoginWindowFrame
