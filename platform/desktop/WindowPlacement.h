#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Where every window of both programs goes, in one place.
//
// Dialogs open over the window they belong to and wholly inside its
// screen, never where the mouse pointer happens to be. Once installed,
// every window the program shows without a position of its own (a dialog,
// a frameless notice, an exam room) is centred over the window that opened
// it: its parent's window, else the active one (or, when that has just
// closed, the one active before it). A window whose dialogs are about one
// part of it (the exam room's paper, not its answer card) names that part
// with setDialogArea(), and they are centred over the part instead.
class WindowPlacement : public QObject
{
    Q_OBJECT
public:
    // Once per program.
    static void install();
    // The rectangle a window takes on the screen, frame included: `frame`,
    // or the window's own rectangle where the frame does not hold it. Asked
    // while the window manager is still framing a window, Qt 5 can answer a
    // frame of 1x1 (a message box then stood near the screen's corner).
    static QRect framing(const QRect& frame, const QRect& window);
    // Top-left corner: centred over `parent`, then moved inside `available`
    // (the top-left corner wins for a window larger than the screen).
    static QPoint over(const QRect& parent, const QSize& size, const QRect& available);
    // Top-left corner beside `subject` and clear of it where the screen
    // allows: to its right, else its left, below or above, each centred on
    // it and moved inside `available`; where none is clear, the one that
    // covers least of it.
    static QPoint beside(const QRect& subject, const QSize& size, const QRect& available);
    // Where a drop-down panel opens under the title-bar button that shows
    // it: just below the button, starting one button width to its left,
    // then moved back inside the main window and inside the screen's
    // available area (the screen wins where the window itself stands partly
    // off screen). All rectangles are in the coordinates the panel is moved
    // in.
    static QPoint below(const QRect& button, const QSize& panel, const QRect& window, const QRect& available);
    // `at` moved so that a window of `size` lies inside `available` (the
    // top-left corner wins for a window larger than it); `at` itself when
    // `available` is empty.
    static QPoint inside(const QPoint& at, const QSize& size, const QRect& available);
    // Where the splash, the main window and the updater go when they are
    // centred: on the desktop with one screen, on the size of screen 0 with
    // several (that screen's own position is not added).
    static QPoint centred(const QSize& windowSize);
    static QPoint centredIn(const QSize& area, const QSize& windowSize);
    // The available area of the screen that shows `widget` (or the primary
    // screen); empty without a screen.
    static QRect availableFor(const QWidget* widget);

    // Moves `window` over `parent`'s window; nothing without a parent.
    static void place(QWidget* window, const QWidget* parent);
    // Moves `window` beside `subject` (global coordinates), inside the
    // screen that shows the subject and over `owner`'s window where it fits
    // there: a dialog about part of a window is that window's, never apart
    // from it at the screen's edge.
    static void placeBeside(QWidget* window, const QRect& subject, const QWidget* owner = nullptr);
    // The dialogs of `window` open centred over `area`, one of its widgets
    // (found by its object name).
    static void setDialogArea(QWidget* window, QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowPlacement(QObject* parent);
    const QWidget* lastActiveBesides(const QWidget* window) const;

    QList<QPointer<QWidget>> m_recent;
};
