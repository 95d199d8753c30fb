#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class ChoiceDialog;
class QWidget;

// The way out of the program from the main window: the user confirms,
// then the window closes and the event loop ends, at once or once a last
// synchronisation (which the window runs) has closed its dialog.
class ProgramExit : public QObject
{
    Q_OBJECT
public:
    // `window` owns this and is the window that closes.
    explicit ProgramExit(QWidget* window);

    // Asks "确定要退出程序吗？" in the skin colour; confirmed() on 确定.
    void ask(const QString& skinColor);
    // Closes every other window as its own close would, so that each may
    // keep what it holds or ask first (an exam with answers not handed in
    // asks whether to leave it, and is waited for), then calls `then`:
    // false when one stays open, and the program with it.
    void closeOthers(std::function<void(bool closed)> then);
    // From the confirmation on: the program is leaving and never turns back.
    void begin();
    bool isExiting() const;
    // Closes `synchronisation` (its thread stops before the program ends),
    // hides and closes the window and quits the application; once.
    void end(QWidget* synchronisation = nullptr);

signals:
    void confirmed();

private:
    QWidget* m_window;
    QPointer<ChoiceDialog> m_question;
    bool m_exiting = false;
    bool m_ended = false;
};
