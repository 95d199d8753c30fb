/*
 * Works a window's title bar through an event filter on the window itself and through button
 * connections; double clicks and the maximise button share one toggle.
 */
#include "WindowTitleBar.h"

#include "FramelessDrag.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

WindowTitleBar::WindowTitleBar(QWidget* window, QWidget* bar, QPushButton* minimise, QPushButton* maximise)
    : QObject(window)
    , m_window(window)
    , m_bar(bar)
{
    // Both sizes are read at each call, so the band follows the window as it is resized.
    FramelessDrag::install(window, [window, bar](const QPoint& pos) {
        return QRect(bar->pos(), QSize(window->width(), bar->height())).contains(pos);
    });
    window->installEventFilter(this);
    connect(minimise, &QPushButton::clicked, window, &QWidget::showMinimized);
    connect(maximise, &QPushButton::clicked, this, &WindowTitleBar::toggleMaximized);
}

void WindowTitleBar::toggleMaximized()
{
    if (m_window->isMaximized())
        m_window->showNormal();
    else
        m_window->showMaximized();
}

bool WindowTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && QRect(QPoint(0, 0), m_bar->size()).contains(mouse->pos()))
            toggleMaximized();
    }
    // False lets the window receive the event as well, even after a toggle.
    return false;
}
