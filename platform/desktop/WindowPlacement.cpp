#include "WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QList>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace {

WindowPlacement* g_placement = nullptr;
const char kDialogArea[] = "kestrovaDialogArea";
// Between a dialog and what it stands beside.
const int kBesideGap = 12;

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
    QRect frame = WindowPlacement::framing(window->frameGeometry(), window->geometry());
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

// Qt goes on holding 0,0 for a mapped frameless window (above), and a
// screen reader asks Qt where a dialog and its controls are: every dialog
// was told to stand in the screen's corner. Moved where the X server has it,
// the window stays put and Qt learns its place.
void learnPlace(QWidget* window)
{
    if (!window || !window->isVisible() || !window->isWindow() || !QX11Info::isPlatformX11()
        || !window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    // Only the fault is mended: Qt at 0,0 while the window stands
    // elsewhere. A window the manager has not placed yet is left alone.
    if (window->frameGeometry().topLeft() != QPoint(0, 0))
        return;
    const QPoint real = onScreen(window).topLeft();
    if (real != QPoint(0, 0))
        window->move(real);
}

// `start` moved so that [start, start + length) lies in [low, high); a panel
// longer than the range starts at its low end.
int keepWithin(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

} // namespace

WindowPlacement::WindowPlacement(QObject* parent)
    : QObject(parent)
{
}

void WindowPlacement::install()
{
    if (!qApp || g_placement)
        return;
    g_placement = new WindowPlacement(qApp);
    connect(g_placement, &QObject::destroyed, [] { g_placement = nullptr; });
    qApp->installEventFilter(g_placement);
}

QRect WindowPlacement::framing(const QRect& frame, const QRect& window)
{
    return frame.contains(window) ? frame : window;
}

QPoint WindowPlacement::inside(const QPoint& at, const QSize& size, const QRect& available)
{
    if (available.isEmpty())
        return at;
    return QPoint(keepWithin(at.x(), size.width(), available.left(), available.right() + 1),
                  keepWithin(at.y(), size.height(), available.top(), available.bottom() + 1));
}

QPoint WindowPlacement::over(const QRect& parent, const QSize& size, const QRect& available)
{
    return inside(QPoint(parent.center().x() - size.width() / 2 + 1, parent.center().y() - size.height() / 2 + 1),
                  size, available);
}

QPoint WindowPlacement::below(const QRect& button, const QSize& panel, const QRect& window, const QRect& available)
{
    int x = button.left() - button.width();
    int y = button.bottom() + 1;
    x = keepWithin(x, panel.width(), window.left(), window.right() + 1);
    y = keepWithin(y, panel.height(), window.top(), window.bottom() + 1);
    if (available.isValid()) {
        x = keepWithin(x, panel.width(), available.left(), available.right() + 1);
        y = keepWithin(y, panel.height(), available.top(), available.bottom() + 1);
    }
    return {x, y};
}

QPoint WindowPlacement::centred(const QSize& windowSize)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return QPoint(0, 0);
    const QSize area = screens.size() == 1 ? screens.first()->virtualGeometry().size()
                                           : screens.first()->geometry().size();
    return centredIn(area, windowSize);
}

QPoint WindowPlacement::centredIn(const QSize& area, const QSize& windowSize)
{
    return QPoint((area.width() - windowSize.width()) / 2, (area.height() - windowSize.height()) / 2);
}

QRect WindowPlacement::availableFor(const QWidget* widget)
{
    QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint WindowPlacement::beside(const QRect& subject, const QSize& size, const QRect& available)
{
    const QPoint centred(subject.center().x() - size.width() / 2 + 1, subject.center().y() - size.height() / 2 + 1);
    const QPoint tries[] = {
        QPoint(subject.right() + 1 + kBesideGap, centred.y()),
        QPoint(subject.left() - kBesideGap - size.width(), centred.y()),
        QPoint(centred.x(), subject.bottom() + 1 + kBesideGap),
        QPoint(centred.x(), subject.top() - kBesideGap - size.height()),
    };
    QPoint best;
    qint64 leastCovered = -1;
    for (QPoint at : tries) {
        at = inside(at, size, available);
        const QRect covered = QRect(at, size).intersected(subject);
        const qint64 area = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (leastCovered < 0 || area < leastCovered) {
            best = at;
            leastCovered = area;
        }
        if (area == 0)
            break;
    }
    return best;
}

void WindowPlacement::setDialogArea(QWidget* window, QWidget* area)
{
    // Kept by name and looked up when a dialog opens: the area may go
    // before the window does.
    if (window && area && !area->objectName().isEmpty())
        window->setProperty(kDialogArea, area->objectName());
}

void WindowPlacement::placeBeside(QWidget* window, const QRect& subject, const QWidget* owner)
{
    if (!window || subject.isEmpty())
        return;
    QScreen* screen = QGuiApplication::screenAt(subject.center());
    if (!screen)
        screen = window->screen();
    QRect available = screen ? screen->availableGeometry() : QRect();
    const QSize margins = window->frameGeometry().size() - window->geometry().size();
    const QSize size = window->size() + (margins.isValid() ? margins : QSize());
    const QWidget* over = owner ? owner->window() : nullptr;
    if (over && over != window && over->isVisible()) {
        const QRect shown = available.isEmpty() ? onScreen(over) : onScreen(over) & available;
        if (shown.width() >= size.width() && shown.height() >= size.height())
            available = shown;
    }
    window->move(beside(subject, size, available));
}

void WindowPlacement::place(QWidget* window, const QWidget* parent)
{
    const QWidget* owner = parent ? parent->window() : nullptr;
    if (!window || !owner || owner == window || !owner->isVisible())
        return;
    QRect frame = onScreen(owner);
    // Over the part of the window the dialogs are about, where it names one.
    const QString areaName = owner->property(kDialogArea).toString();
    const QWidget* area = areaName.isEmpty() ? nullptr : owner->findChild<QWidget*>(areaName);
    if (area && area != window && area->isVisible()) {
        // The window's place on the screen is the X server's; the area's
        // offset inside it is Qt's.
        const QPoint offset = area->mapTo(owner, QPoint(0, 0)) + (owner->geometry().topLeft() - owner->frameGeometry().topLeft());
        frame = QRect(frame.topLeft() + offset, area->size());
    }
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = owner->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // The frame the window manager adds counts as part of the size.
    const QSize margins = window->frameGeometry().size() - window->geometry().size();
    const QSize size = window->size() + (margins.isValid() ? margins : QSize());
    window->move(over(frame, size, available));
}

const QWidget* WindowPlacement::lastActiveBesides(const QWidget* window) const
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

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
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
    if (window->isWindow()) {
        // Once the window manager has mapped it, whenever that is.
        QPointer<QWidget> shown = window;
        for (int wait : {300, 1000})
            QTimer::singleShot(wait, this, [shown] { learnPlace(shown); });
    }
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
