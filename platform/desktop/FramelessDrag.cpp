/*
 * Turns a left press, the moves after it and the release into a move of the target. The press
 * either hands the move to the compositor or records the starting positions, and m_dragging tells
 * the later events which of the two happened.
 */
#include "FramelessDrag.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

FramelessDrag* FramelessDrag::install(QWidget* target, Area area)
{
    auto* drag = new FramelessDrag(target, std::move(area));
    drag->setParent(target);
    target->installEventFilter(drag);
    return drag;
}

FramelessDrag::FramelessDrag(QWidget* target, Area area)
    : m_target(target)
    , m_area(std::move(area))
{
}

bool FramelessDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove:
        move(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        release(static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return false;
}

void FramelessDrag::press(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Tested for being empty first, since calling an empty std::function throws.
    if (m_area && !m_area(event->pos()))
        return;
    // m_dragging stays false here, so the mouse moves that follow do not also move the target.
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
    // Counted from the press, in screen coordinates, because local ones shift with the target.
    // Pressed at 300,200 with the target at 100,50, a cursor at 310,195 gives 110,45.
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
    // Null until the native window exists; press() then falls back to moving the target itself.
    QWindow* window = m_target->windowHandle();
    return window && window->startSystemMove();
#else
    return false;
#endif
}
