/*
 * Builds the style sheets for a cell's buttons and heading labels from one skin colour. The colour
 * is the bare list inside rgba(), such as "48,48,48,255", and is pasted in unchecked.
 */
#include "CellButtonStyle.h"

namespace {

// Ends with a semicolon because further declarations are appended straight after it. Equal minimum
// and maximum sizes keep a button's size the same in each state.
const QString kBox = QStringLiteral("min-width:90px;max-width:90px;min-height:25px;max-height:25px;"
                                    "border-radius:5px;font: 75 11pt \"微软雅黑\";");

} // namespace

QString CellButtonStyle::style(const QString& colour, bool filled, FilledHover hover)
{
    // An outlined button fills with the colour on hover; the hover argument matters only for
    // filled ones.
    if (!filled) {
        return QStringLiteral("QPushButton{%1border:1px solid rgb(120, 120, 120);color: rgb(120, 120, 120);"
                              "background-color: transparent;}"
                              "QPushButton:hover{color: rgb(255, 255, 255);background-color: rgba(%2);"
                              "border:1px solid rgba(%2);}")
            .arg(kBox, colour);
    }
    // A complete colour expression, unlike the bare list in colour, so %3 below stands without
    // rgba() around it.
    const QString hoverBackground = hover == HoverWhite ? QStringLiteral("rgb(255, 255, 255)")
                                                        : QStringLiteral("rgba(%1)").arg(colour);
    return QStringLiteral("QPushButton{%1color: rgb(255, 255, 255);background-color: rgba(%2);"
                          "border:1px solid rgba(%2);}"
                          "QPushButton:hover{background-color: %3;border:1px solid rgb(120, 120, 120);"
                          "color: rgb(120, 120, 120);}")
        .arg(kBox, colour, hoverBackground);
}

QString CellButtonStyle::numberLabelStyle(const QString& colour)
{
    return QStringLiteral("font: 75 28pt \"微软雅黑\";color: rgba(%1);").arg(colour);
}

QString CellButtonStyle::typeNameLabelStyle(const QString& colour)
{
    return QStringLiteral("font: 75 14pt \"微软雅黑\";color: rgba(%1);").arg(colour);
}
