#include "ReplacingStep.h"

#include "ExamRooms.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// The window whose step has the turn; none once it is gone.
QPointer<QWidget>& turn()
{
    static QPointer<QWidget> holder;
    return holder;
}

// Whether the holder goes on after its `replace` (until finished()).
bool& goingOn()
{
    static bool kept = false;
    return kept;
}

void take(QWidget* window)
{
    turn() = window;
    goingOn() = false;
}

void giveBack(QWidget* window)
{
    if (turn() == window && !goingOn())
        turn() = nullptr;
}

// Told to the shown window in place: setWindowFlag() hides and shows it
// again, and one shown again while the room's question goes is left
// inactive, its focused button read as not focused.
void keepOnTop(QWidget* window, bool onTop)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
    window->show();
}

// Asks the rooms for `window`'s step; `replace` or `stayed` runs once.
void askRooms(QWidget* window, std::function<void()> replace, std::function<void()> stayed)
{
    if (!ExamRooms::anyOpen()) {
        replace();
        return;
    }
    // Kept over every window, the step's window would hide the question.
    const bool onTop = window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (onTop)
        keepOnTop(window, false);
    const QPointer<QWidget> step = window;
    ExamRooms::closeAll(window, [step, onTop, replace, stayed](bool closed) {
        if (onTop)
            keepOnTop(step, true);
        step->raise();
        step->activateWindow();
        if (closed)
            replace();
        else
            stayed();
    });
}

// The window leaving the program asked from, while it may wait.
QPointer<QWidget>& leaver()
{
    static QPointer<QWidget> window;
    return window;
}

// The step that waits on a room's answer, other than `window`'s.
QWidget* otherAsking(QWidget* window)
{
    for (QWidget* other : {turn().data(), leaver().data()}) {
        if (other && other != window && ExamRooms::isAsking(other))
            return other;
    }
    return nullptr;
}
} // namespace

void ReplacingStep::ready(QWidget* window, std::function<void()> replace,
                          std::function<void(const QString& why)> stayed)
{
    if (askingAgain(window))
        return;
    // One step at a time: two waiting on one room would both go on at its
    // answer, the second on a bank the first has just replaced.
    if (QWidget* other = otherAsking(window)) {
        // Told first: the question, in front last, keeps the focus.
        stayed(otherAskingText());
        askingAgain(other);
        return;
    }
    if (turn() && turn() != window) {
        stayed(otherReplacingText());
        return;
    }
    take(window);
    const QPointer<QWidget> step = window;
    askRooms(
        window,
        [step, replace] {
            replace();
            giveBack(step);
        },
        [step, stayed] {
            goingOn() = false;
            giveBack(step);
            stayed(ExamRooms::stayedText());
        });
}

void ReplacingStep::leave(QWidget* window, std::function<void()> replace, std::function<void()> stayed)
{
    if (askingAgain(window))
        return;
    if (QWidget* other = otherAsking(window)) {
        stayed();
        askingAgain(other);
        return;
    }
    leaver() = window;
    askRooms(window, replace, stayed);
}

bool ReplacingStep::askingAgain(QWidget* window)
{
    if (!ExamRooms::isAsking(window))
        return false;
    ExamRooms::closeAll(window, [](bool) {});
    return true;
}

void ReplacingStep::goesOn(QWidget* window)
{
    if (turn() == window)
        goingOn() = true;
}

void ReplacingStep::finished(QWidget* window)
{
    if (turn() != window)
        return;
    goingOn() = false;
    turn() = nullptr;
}

QString ReplacingStep::otherAskingText()
{
    return QStringLiteral("另一项操作正在等待考试窗口的回答：请先回答“退出考试”，再重新操作。");
}

QString ReplacingStep::otherReplacingText()
{
    return QStringLiteral("另一项操作正在更换题库：请等它完成后再重新操作。");
}
