/*
 * Sets the form's object name, starting size and window title.
 */
#include "DrawPillarForm.h"

DrawPillarForm::DrawPillarForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DrawPillarForm"));
    resize(588, 304);
    setWindowTitle(QStringLiteral("Form"));
}
