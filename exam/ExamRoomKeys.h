#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// The keys of an exam window beyond those its form gives its buttons (the
// letters of the choice cell, the arrows, 2 calculator, 3 help, 4 submit):
// Ctrl+Enter asks to submit, F1 opens the help, the letters answer a B1
// group, and the answer card is one Tab stop inside which the arrow keys
// move between numbers, Enter opens one and Esc goes back to the question.
// Made with the window as its parent; watches the application's key events
// for that window.
class ExamRoomKeys : public QObject
{
    Q_OBJECT
public:
    explicit ExamRoomKeys(QWidget* window);

    enum Action { None, Submit, Help, Letter, CardPrevious, CardNext, CardUp, CardDown, CardOpen, CardLeave, CardIgnore };
    // What a key does; `onCard`: the focus is on a number of the answer card,
    // where a letter or digit chooses nothing (CardIgnore).
    static Action map(int key, Qt::KeyboardModifiers modifiers, bool onCard);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool perform(Action action, QWidget* target, int key);
    QList<QWidget*> cardButtons() const;
    QWidget* questionCell() const;
    // True when a button of the window, or the window itself, has the key as
    // its shortcut.
    bool isButtonKey(int key) const;
    // Only one number of the card is a Tab stop: the last one in focus.
    void keepOneCardStop(const QList<QWidget*>& buttons);

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_cardStop;
};
