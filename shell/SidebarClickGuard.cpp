/*
 * Holds back presses on sidebar entries until the pointer is more than Slack away from the opening
 * point, then stays disarmed until the next opening.
 */
#include "SidebarClickGuard.h"

void SidebarClickGuard::openedAt(const QPoint& global)
{
    m_armed = true;
    m_openedAt = global;
}

void SidebarClickGuard::pointerAt(const QPoint& global)
{
    if (m_armed && (global - m_openedAt).manhattanLength() > Slack)
        m_armed = false;
}

bool SidebarClickGuard::acceptsPress(const QPoint& global, bool sliding)
{
    if (sliding)
        return false;
    // The press itself can disarm: 10 right and 7 down make 17, over 16.
    pointerAt(global);
    return !m_armed;
}
