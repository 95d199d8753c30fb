#include "ReplacingStep.h"

#include "ExamRooms.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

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
} // namespace

void ReplacingStep::ready(QWidget* window, std::function<void()> replace, std::function<void()> stayed)
{
    if (askingAgain(window))
        return;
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

bool ReplacingStep::askingAgain(QWidget* window)
{
    if (!ExamRooms::isAsking(window))
        return false;
    ExamRooms::closeAll(window, [](bool) {});
    return true;
}
