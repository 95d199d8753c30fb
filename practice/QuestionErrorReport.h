#pragma once

#include <QString>

class QWidget;

// Opens the question error report dialog of the data services for one
// question. The dialog is reached through the shell's dialog factory;
// without it nothing opens and null is returned.
class QuestionErrorReport
{
public:
    // conType is 1 for a question of a predicted-question paper, else 0.
    static QWidget* open(const QString& skinColour, int conType, int queId, const QString& questionText);
};
