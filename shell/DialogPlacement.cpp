#include "DialogPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

DialogPlacement* g_placement = nullptr;

bool placedByUs(const QWidget* window)
{
    switch (window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// Where `window` is on the screen, frame included. Under a reparenting
// window manager Qt 5 ends up holding 0,0 for a frameless window once it is
// mapped, whatever position it was given; the X server knows the real one.
QRect onScreen(const QWidget* window)
{
    QRect frame = window->frameGeometry();
    if (!QX11Info::isPlatformX11() || !window->testAttribute(Qt::WA_WState_Created))
        return frame;
    xcb_connection_t* connection = QX11Info::connection();
    const auto cookie = xcb_translate_coordinates(connection, xcb_window_t(window->winId()),
                                                  xcb_window_t(QX11Info::appRootWindow()), 0, 0);
    if (xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection, cookie, nullptr)) {
        const qreal ratio = window->devicePixelRatioF();
        const QPoint client(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
        frame.moveTopLeft(client - (window->geometry().topLeft() - frame.topLeft()));
        std::free(reply);
    }
    return frame;
}

} // namespace

DialogPlacement::DialogPlacement(QObject* parent)
    : QObject(parent)
{
}

void DialogPlacement::install()
{
    if (!qApp || g_placement)
        return;
    g_placement = new DialogPlacement(qApp);
    connect(g_placement, &QObject::destroyed, [] { g_placement = nullptr; });
    qApp->installEventFilter(g_placement);
}

QPoint DialogPlacement::over(const QRect& parent, const QSize& size, const QRect& available)
{
    QPoint at(parent.center().x() - size.width() / 2 + 1, parent.center().y() - size.height() / 2 + 1);
    if (available.isEmpty())
        return at;
    at.setX(qMax(available.left(), qMin(at.x(), available.right() + 1 - size.width())));
    at.setY(qMax(available.top(), qMin(at.y(), available.bottom() + 1 - size.height())));
    return at;
}

void DialogPlacement::place(QWidget* window, const QWidget* parent)
{
    const QWidget* owner = parent ? parent->window() : nullptr;
    if (!window || !owner || owner == window || !owner->isVisible())
        return;
    const QRect frame = onScreen(owner);
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = owner->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // The frame the window manager adds counts as part of the size.
    const QSize margins = window->frameGeometry().size() - window->geometry().size();
    const QSize size = window->size() + (margins.isValid() ? margins : QSize());
    window->move(over(frame, size, available));
}

const QWidget* DialogPlacement::lastActiveBesides(const QWidget* window) const
{
    const QWidget* active = QApplication::activeWindow();
    if (active && active != window && active->isVisible())
        return active;
    // The window that asked has just closed (a confirmation that leads to
    // a result): the one active before it.
    for (int i = m_recent.size() - 1; i >= 0; --i) {
        const QWidget* w = m_recent.at(i);
        if (w && w != window && w->isVisible())
            return w;
    }
    return nullptr;
}

bool DialogPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto* activated = static_cast<QWidget*>(watched);
        if (activated->isWindow()) {
            m_recent.removeAll(activated);
            m_recent.removeAll(nullptr);
            m_recent.append(activated);
            while (m_recent.size() > 8)
                m_recent.removeFirst();
        }
        return false;
    }
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    // A window that was given a position (a popup beside its button, the
    // main window, the splash) keeps it.
    if (!window->isWindow() || window->testAttribute(Qt::WA_Moved) || !placedByUs(window))
        return false;
    const QWidget* parent = window->parentWidget();
    if (!parent)
        parent = lastActiveBesides(window);
    place(window, parent);
    return false;
}
