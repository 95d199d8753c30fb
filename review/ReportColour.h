#pragma once

#include <QColor>
#include <QString>

// Colours that the report viewer takes from Config.ini or from the skin: the
// text "r,g,b,a" of four integers 0 to 255. Anything else is no colour, so a
// hand-edited value never reaches a style sheet.
class ReportColour
{
public:
    // An invalid colour unless `text` is four integers 0 to 255.
    static QColor parse(const QString& text);
    // "r,g,b,a" in decimal.
    static QString text(const QColor& colour);
    // `text` when it is a valid colour, else an empty text.
    static QString checked(const QString& text);
};
