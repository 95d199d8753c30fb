#pragma once

#include <QString>

class QWidget;

// The skin colour text "r,g,b,a" that pages and dialogs splice into their
// style sheets. It comes from Config.ini, so it is checked before use.
class SkinColor
{
public:
    // Exactly four comma-separated integers 0-255, digits only.
    static bool isValid(const QString& colour);
    // Red and green raised by 20 (at most 255); the text must be valid.
    static QString hover(const QString& colour);
    // The small dialogs' filled, rounded button in this colour, lighter on
    // hover; the text must be valid.
    static QString buttonStyleSheet(const QString& colour);
    // The short accent bars before section titles (drawn from the green
    // title picture in the forms) under `root` take the colour; an invalid
    // colour changes nothing.
    static void paintAccentBars(QWidget* root, const QString& colour);
};
