#pragma once

#include "CalculatorEngine.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

// The exam room's calculator: a small frameless window above the room with
// digits, the four operations, percent, square root, sign, clear and a
// memory, worked by mouse or keyboard. Each room keeps at most one.
class Calculator : public QWidget
{
    Q_OBJECT
public:
    explicit Calculator(QWidget* room = nullptr);
    ~Calculator() override;

    // Shows the room's calculator, made in `kept` the first time; a second
    // request brings the same one, with its figures, to the front.
    static Calculator* openFor(QPointer<Calculator>& kept, QWidget* room, const QString& skinColour);

    // The title bar and "=" in the colour "r,g,b,a"; an invalid text keeps
    // the exam room's blue.
    void setSkinColor(const QString& colour);

    QString displayText() const;
    QString pendingText() const;
    bool memoryShown() const;
    // The button with this face text ("7", "÷", "M+", ...), for tests.
    QPushButton* button(const QString& face) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The button face a key stands for; empty for other keys.
    static QString faceForKey(const QKeyEvent* event);
    QPushButton* addKey(const QString& face, const QString& keyName, std::function<void()> action);
    void refresh();

    CalculatorEngine m_engine;
    QWidget* m_titleBar = nullptr;
    QLabel* m_pending = nullptr;
    QLabel* m_display = nullptr;
    QLabel* m_memoryMark = nullptr;
    QPushButton* m_equals = nullptr;
    QHash<QString, QPushButton*> m_buttons;
};
