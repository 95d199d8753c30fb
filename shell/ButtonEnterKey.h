#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// Enter presses the button in focus, as Space does, in every window of the
// program: without it a button outside a dialog answers Space alone. A
// dialog's default buttons keep their own Enter, and a window's Enter
// shortcut gives way while a button has the focus.
class ButtonEnterKey : public QObject
{
    Q_OBJECT
public:
    // Once per program.
    static void install();
    // True when the key, sent to `target`, presses it here.
    static bool presses(const QWidget* target, const QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ButtonEnterKey(QObject* parent);
};
