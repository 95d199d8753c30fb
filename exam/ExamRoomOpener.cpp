#include "ExamRoomOpener.h"

#include "ExamRooms.h"
#include "WindowPlacement.h"
#include "SqliteClass.h"

#include <QApplication>
#include <QDebug>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

// What a window manager adds round a window: the sides and the bottom
// edge, and a title bar with them. Before the window is mapped its frame
// is not known yet.
const int kFrameWidth = 8;
const int kFrameHeight = 40;

ExamRoomOpener::Window& plugged()
{
    static ExamRoomOpener::Window window;
    return window;
}

bool takesTab(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// When the room goes, the focus goes back to the control it was opened
// from, else to the first stop of the page that control stood on. A window
// whose own focus control is gone gives the focus to its first stop when
// it is active again: the title bar's 自动同步, a Space from a setting.
void returnFocusWhenGone(QWidget* room, QWidget* from)
{
    if (!room || !from || from->window() == room)
        return;
    QList<QPointer<QWidget>> way;
    for (QWidget* w = from; w && !w->isWindow(); w = w->parentWidget())
        way << w;
    QObject::connect(room, &QObject::destroyed, from->window(), [way] {
        for (const QPointer<QWidget>& place : way) {
            if (!place || !place->isVisible())
                continue;
            QWidget* stop = takesTab(place) ? place.data() : nullptr;
            for (QWidget* w = place->nextInFocusChain(); !stop && w && w != place; w = w->nextInFocusChain()) {
                if (place->isAncestorOf(w) && takesTab(w))
                    stop = w;
            }
            if (stop) {
                stop->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
}
} // namespace

void ExamRoomOpener::setWindow(const Window& window)
{
    plugged() = window;
}

QString ExamRoomOpener::twoWindowsMessage()
{
    return QStringLiteral("不能同时打开两个考试窗口.");
}

bool ExamRoomOpener::isOpen(SqliteClass& store)
{
    return store.isTalkExamOpen();
}

bool ExamRoomOpener::opensMaximised(const QSize& client, const QRect& available)
{
    return client.width() + kFrameWidth > available.width() || client.height() + kFrameHeight > available.height();
}

QWidget* ExamRoomOpener::create(SqliteClass& store, const QString& skinColour)
{
    const Window& made = plugged();
    if (!made.create) {
        qDebug() << "no exam-room window is built into this program";
        return nullptr;
    }
    store.setTalkExamOpen(true);
    QWidget* window = made.create();
    ExamRooms::add(window);
    // Centred over the window it was opened from, inside the screen.
    QWidget* opener = QApplication::activeWindow();
    returnFocusWhenGone(window, opener ? opener->focusWidget() : nullptr);
    WindowPlacement::place(window, opener);
    QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    if (screen && opensMaximised(window->size(), screen->availableGeometry()))
        window->showMaximized();
    else
        window->show();
    if (made.setSkinColor)
        made.setSkinColor(window, skinColour);
    return window;
}

QWidget* ExamRoomOpener::openTalkExam(SqliteClass& store, const QString& skinColour, int kind)
{
    QWidget* window = create(store, skinColour);
    if (window && plugged().startTalkExam)
        plugged().startTalkExam(window, kind);
    return window;
}

QWidget* ExamRoomOpener::openMockExam(SqliteClass& store, const QString& skinColour,
                                      const QList<PaperPart*>& rows)
{
    QWidget* window = create(store, skinColour);
    if (window && plugged().startMockExam)
        plugged().startMockExam(window, rows);
    return window;
}

QWidget* ExamRoomOpener::openPredictedPaper(SqliteClass& store, const QString& skinColour, int cateId, int mode)
{
    QWidget* window = create(store, skinColour);
    if (window && plugged().startPredictedPaper)
        plugged().startPredictedPaper(window, cateId, mode);
    return window;
}
