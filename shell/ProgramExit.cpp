#include "ProgramExit.h"

#include "ChoiceDialog.h"
#include "ReplacingStep.h"

#include <QApplication>
#include <QWidget>

ProgramExit::ProgramExit(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

void ProgramExit::ask(const QString& skinColor)
{
    // Asked once: a second Alt+F4 or 关闭 brings the question in front.
    if (m_question && m_question->isVisible()) {
        m_question->raise();
        m_question->activateWindow();
        return;
    }
    m_question = new ChoiceDialog(nullptr);
    m_question->setSkinColor(skinColor);
    connect(m_question, &ChoiceDialog::sendOk, this, &ProgramExit::confirmed);
    m_question->setMessage(QStringLiteral("确定要退出程序吗？"));
    m_question->show();
}

void ProgramExit::closeOthers(std::function<void(bool closed)> then)
{
    // Leaving ends the bank's use: the exam rooms are asked first, each
    // waited for, in the order every such step keeps.
    ReplacingStep::leave(
        m_window,
        [this, then] {
            // Held weakly: closing one window may take another with it.
            QList<QPointer<QWidget>> others;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window != m_window && window != m_question.data() && window->isVisible())
                    others << window;
            }
            for (const QPointer<QWidget>& window : qAsConst(others)) {
                if (window && window->isVisible() && !window->close()) {
                    then(false);
                    return;
                }
            }
            then(true);
        },
        [then] { then(false); });
}

void ProgramExit::begin()
{
    m_exiting = true;
}

bool ProgramExit::isExiting() const
{
    return m_exiting;
}

void ProgramExit::end(QWidget* synchronisation)
{
    if (m_ended)
        return;
    m_ended = true;
    if (synchronisation)
        synchronisation->close();
    m_window->hide();
    m_window->close();
    QApplication::quit();
}
