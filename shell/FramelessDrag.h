#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

// Moves a frameless window (or a panel inside its parent) while the left
// button is held down on a spot that no child takes. On Wayland a window
// cannot place itself, so the compositor is asked to run the move instead.
class FramelessDrag
{
public:
    explicit FramelessDrag(QWidget* target);

    void press(QMouseEvent* event);
    void move(QMouseEvent* event);
    void release(QMouseEvent* event);

    bool isDragging() const;

private:
    bool startSystemMove();

    QWidget* m_target;
    QPoint m_windowPos;
    QPoint m_cursorPos;
    bool m_dragging = false;
};
