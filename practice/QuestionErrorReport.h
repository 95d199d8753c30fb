#pragma once

#include <QRect>
#include <QString>

class QWidget;

// Opens the question error report dialog of the data services for one
// question. The dialog is reached through the shell's dialog factory;
// without it nothing opens and null is returned.
class QuestionErrorReport
{
public:
    // conType is 1 for a question of a predicted-question paper, else 0.
    // The dialog stands over the window that shows `cell`, beside the
    // question's text and options where the window has room, rather than
    // over them.
    static QWidget* open(const QString& skinColour, int conType, int queId, const QString& questionText,
                         const QWidget* cell = nullptr);
    // What of `cell` the reader is reporting on, in global coordinates: its
    // question and option texts as far as they reach, within the part of
    // the cell in view.
    static QRect textOf(const QWidget* cell);
};
