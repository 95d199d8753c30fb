#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a screen reader hears when a question is judged: the question cell
// (the object that holds the focus) has its description start with the
// verdict and the right answer, and the change is sent at once; a control
// of the cell that holds the focus instead (a true/false button) is told
// the verdict too.
class AnswerReadout
{
public:
    // "回答正确，正确答案：C"; `answerLine` is the right answer alone or the
    // cell's "正确答案: …" line. `exam`: an unanswered question is "未答".
    static QString verdict(int status, const QString& answerLine, bool exam = false);

    // Tells `cell`'s verdict once the event that judged it is done (a cell
    // often reveals the answer before it records the state); the latest
    // call wins.
    static void tell(QWidget* cell, const std::function<QString()>& verdict);
    // The cell's description: `base` (its question text), after the verdict
    // once there is one.
    static void describe(QWidget* cell, const QString& base);
    // What the user just did to the question without a verdict (a pick in
    // an exam paper, a tick, a favourite), heard where the focus is: on the
    // cell, before its verdict, until the next verdict or question; on a
    // box of the cell that reads its own verdict; or, for a control of the
    // cell (an option button), as that control's description while it
    // keeps the focus. The change is sent at once.
    static void tellDone(QWidget* cell, const QString& text);
    // The question cell that `widget` belongs to; null when none.
    static QWidget* cellOf(QWidget* widget);
    // A new question in the cell: no verdict.
    static void clear(QWidget* cell);
    static QString verdictOf(const QWidget* cell);
};
