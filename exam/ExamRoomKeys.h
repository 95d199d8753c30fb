#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// The keys of an exam window beyond those its form gives its buttons (the
// letters of the choice cell, the arrows, 2 calculator, 3 help, 4 submit):
// Ctrl+Enter asks to submit, F1 opens the help, and on the answer card the
// arrow keys move between numbers and Enter opens one. Made with the window
// as its parent; watches the application's key events for that window.
class ExamRoomKeys : public QObject
{
    Q_OBJECT
public:
    explicit ExamRoomKeys(QWidget* window);

    enum Action { None, Submit, Help, CardPrevious, CardNext, CardUp, CardDown, CardOpen };
    // What a key does; `onCard`: the focus is on a number of the answer card.
    static Action map(int key, Qt::KeyboardModifiers modifiers, bool onCard);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool perform(Action action, QWidget* target);
    QList<QWidget*> cardButtons() const;

    QPointer<QWidget> m_window;
};
