/*
 * Drags a widget with the mouse: press() notes where the widget and the cursor stand, move()
 * shifts the widget by the cursor's travel since then, and release() ends it. When the system
 * takes the move over, no drag starts here and later move() calls do nothing.
 */
#include "FramelessDrag.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

FramelessDrag::FramelessDrag(QWidget* target)
    : m_target(target)
{
}

void FramelessDrag::press(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (startSystemMove())
        return;
    m_windowPos = m_target->pos();
    m_cursorPos = event->screenPos().toPoint();
    m_dragging = true;
}

void FramelessDrag::move(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    // Measured from the press, not from the last event, so rounding cannot add up: a window at x
    // 100, pressed at 130 with the cursor now at 150, goes to 120.
    m_target->move(m_windowPos + event->screenPos().toPoint() - m_cursorPos);
}

void FramelessDrag::release(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

bool FramelessDrag::isDragging() const
{
    return m_dragging;
}

bool FramelessDrag::startSystemMove()
{
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
    if (!m_target->isWindow())
        return false;
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    // Without a native window yet there is no handle, and press() goes on with its own drag.
    QWindow* window = m_target->windowHandle();
    return window && window->startSystemMove();
#else
    return false;
#endif
}
