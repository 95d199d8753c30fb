#pragma once

#include <QString>

#include <initializer_list>

class QLabel;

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
    // A page's short accent bars before its section titles (the forms draw
    // them from the green title picture) take the colour; each page names
    // its own. An invalid colour changes nothing.
    static void paintAccentBars(std::initializer_list<QLabel*> bars, const QString& colour);
};
