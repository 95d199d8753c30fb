#pragma once

#include <QString>

// Skin-coloured button styles of the exam pages. The hover colour raises
// red and green by 20, at most 255.
class ExamPageStyles
{
public:
    // A page's large filled start button.
    static QString startButton(const QString& skinColour);
    // A list row's outlined entry button, filled while hovered.
    static QString rowButton(const QString& skinColour);
};
