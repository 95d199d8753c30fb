#pragma once

#include <QString>

// Style sheets of the question cells' action buttons (90 × 25, rounded,
// bold 11 pt) from the skin colour. A filled button marks a state that is on
// (a favourite, an existing note).
class CellButtonStyle
{
public:
    enum FilledHover {
        HoverWhite,       // a filled button turns white with grey text and border
        HoverKeepsColour  // a filled button keeps the skin colour, text and border turn grey
    };

    static QString style(const QString& colour, bool filled, FilledHover hover = HoverWhite);

    // "font: 75 28pt "微软雅黑";color: rgb(%1);" of the number labels.
    static QString numberLabelStyle(const QString& colour);
    // "font: 75 14pt "微软雅黑";color: rgb(%1);" of the type-name labels.
    static QString typeNameLabelStyle(const QString& colour);
};
