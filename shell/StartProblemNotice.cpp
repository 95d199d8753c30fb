/*
 * Keeps at most one notice box and ends the program after it closes if no window is left visible.
 * Closing deletes the box, its destroyed signal queues quitUnlessShown(), and that calls the
 * function given to setQuit().
 */
#include "StartProblemNotice.h"

#include "MyMessageBox.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {
// The pointer turns null by itself when the box is deleted, so the next show() builds a new one.
QPointer<MyMessageBox>& notice()
{
    static QPointer<MyMessageBox> box;
    return box;
}

std::function<void()>& quitter()
{
    static std::function<void()> quit;
    return quit;
}

void quitUnlessShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            return;
    }
    if (quitter())
        quitter()();
}
}

MyMessageBox* StartProblemNotice::show(const QString& message)
{
    QPointer<MyMessageBox>& box = notice();
    // A box still open only gets the new text; connecting again would queue a second check for one
    // closing.
    if (!box) {
        box = new MyMessageBox(nullptr);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTitle(QStringLiteral("无法打开题库"));
        // Checked once the box is gone, from the event loop.
        QObject::connect(box.data(), &QObject::destroyed, qApp,
                         [] { QTimer::singleShot(0, qApp, quitUnlessShown); });
    }
    box->setMessage(message);
    box->show();
    return box;
}

MyMessageBox* StartProblemNotice::current()
{
    return notice().data();
}

void StartProblemNotice::setQuit(const std::function<void()>& quit)
{
    quitter() = quit;
}
