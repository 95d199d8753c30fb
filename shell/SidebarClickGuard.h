#pragma once

#include <QPoint>

// The sidebar opens when the pointer reaches its handle, and its entries
// then slide in under a pointer that was aimed at the handle: the click
// meant for the handle would land on whichever entry arrives there. So a
// press on an entry counts only once the sidebar has stopped sliding and
// the pointer has moved away from where the opening began.
class SidebarClickGuard
{
public:
    // Pointer travel (Manhattan length, pixels) that shows a new aim.
    static constexpr int Slack = 16;

    // The sidebar starts opening from its handle; the pointer is at `global`.
    void openedAt(const QPoint& global);
    // The pointer moved over the sidebar.
    void pointerAt(const QPoint& global);
    // Whether a press at `global` may reach an entry.
    bool acceptsPress(const QPoint& global, bool sliding);
    bool isArmed() const { return m_armed; }

private:
    bool m_armed = false;
    QPoint m_openedAt;
};
