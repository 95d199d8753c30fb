#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QMouseEvent;
class QWidget;

// Moves a frameless window (or a panel inside its parent) while the left
// button is held down on a spot that no child takes. On Wayland a window
// cannot place itself, so the compositor is asked to run the move instead.
//
// install() puts it on the target as an event filter, owned by the target,
// so a window needs no mouse handlers of its own to be dragged; the events
// still reach the window. A window that routes the events itself may call
// press(), move() and release() directly.
class FramelessDrag : public QObject
{
public:
    // Where in the target (its own coordinates) a press may start a move;
    // an empty area means anywhere the target itself is pressed.
    using Area = std::function<bool(const QPoint&)>;

    static FramelessDrag* install(QWidget* target, Area area = Area());

    explicit FramelessDrag(QWidget* target, Area area = Area());

    void press(QMouseEvent* event);
    void move(QMouseEvent* event);
    void release(QMouseEvent* event);

    bool isDragging() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool startSystemMove();

    QWidget* m_target;
    Area m_area;
    QPoint m_windowPos;
    QPoint m_cursorPos;
    bool m_dragging = false;
};
