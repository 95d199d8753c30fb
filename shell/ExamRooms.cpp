#include "ExamRooms.h"

#include "StatusAnnouncer.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

struct Waiting
{
    const QWidget* room;   // compared only: the entry goes with its room
    QPointer<QWidget> open;
    QPointer<QObject> context;
    std::function<void(bool)> then;
    int ticket;
};

QList<QPointer<QWidget>>& rooms()
{
    static QList<QPointer<QWidget>> open;
    return open;
}

QList<Waiting>& waiting()
{
    static QList<Waiting> steps;
    return steps;
}

void forgetGone()
{
    rooms().removeAll(QPointer<QWidget>());
}

bool takeTicket(int ticket)
{
    QList<Waiting>& all = waiting();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).ticket == ticket) {
            all.removeAt(i);
            return true;
        }
    }
    return false;
}

// From the event loop, never inside the room's own answer: the step may
// replace the window the room was opened from.
void resume(const Waiting& step, bool left)
{
    QObject* context = step.context.data();
    if (!context)
        return;
    const std::function<void(bool)> then = step.then;
    QTimer::singleShot(0, context, [context, then, left] {
        if (left)
            ExamRooms::closeAll(context, then);   // the next room, if any
        else
            then(false);
    });
}
} // namespace

void ExamRooms::add(QWidget* room)
{
    forgetGone();
    if (!room || rooms().contains(room))
        return;
    rooms() << room;
    // A room gone while it asks has been left.
    QObject::connect(room, &QObject::destroyed, [room] { answered(room, true); });
}

bool ExamRooms::anyOpen()
{
    forgetGone();
    for (const QPointer<QWidget>& room : qAsConst(rooms())) {
        if (room->isVisible())
            return true;
    }
    return false;
}

void ExamRooms::closeAll(QObject* context, std::function<void(bool closed)> then)
{
    if (!context || !then)
        return;
    forgetGone();
    for (const Waiting& step : qAsConst(waiting())) {
        if (step.context == context) {
            if (step.open && step.open->isVisible())
                step.open->close();
            return;
        }
    }
    static int lastTicket = 0;
    // A copy: a room closed may go from the list while it is walked.
    const QList<QPointer<QWidget>> open = rooms();
    for (const QPointer<QWidget>& room : open) {
        if (!room || !room->isVisible())
            continue;
        // Waiting before the room is asked: it may answer inside its close.
        const int ticket = ++lastTicket;
        waiting() << Waiting{room.data(), room, context, then, ticket};
        const bool closed = room->close();
        if (!takeTicket(ticket))
            return;   // answered already
        if (!closed && room && room->isVisible()) {
            waiting() << Waiting{room.data(), room, context, then, ticket};
            return;   // its question is up
        }
    }
    then(true);
}

bool ExamRooms::isAsking(const QObject* context)
{
    for (const Waiting& step : qAsConst(waiting())) {
        if (step.context == context)
            return true;
    }
    return false;
}

void ExamRooms::answered(QWidget* room, bool left)
{
    QList<Waiting> due;
    QList<Waiting>& all = waiting();
    for (int i = 0; i < all.size();) {
        if (all.at(i).room == room)
            due << all.takeAt(i);
        else
            ++i;
    }
    for (const Waiting& step : qAsConst(due))
        resume(step, left);
}

QString ExamRooms::stayedText()
{
    return QStringLiteral("考试还在进行：请先交卷或退出考试，再重新操作。");
}

QString ExamRooms::handedInText()
{
    return QStringLiteral("试卷已经提交，本次作答已保存。确定要退出考试吗?");
}

void ExamRooms::tellStayed(QWidget* at, const QString& text)
{
    if (!at)
        return;
    QWidget* window = at->window();
    if (!window->focusWidget())
        at->setFocus(Qt::OtherFocusReason);
    window->raise();
    window->activateWindow();
    StatusAnnouncer::tell(at, text);
    if (window->isActiveWindow())
        return;
    // Told again when the focus lands: the question's window going may
    // first give it to another window, which takes the text with it.
    auto* once = new QObject(window);
    const QPointer<QWidget> target = at;
    QObject::connect(qApp, &QApplication::focusChanged, once, [once, target, text](QWidget*, QWidget* now) {
        if (!target || !now || now->window() != target->window())
            return;
        StatusAnnouncer::tell(target, text);
        delete once;
    });
}
