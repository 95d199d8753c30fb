/*
 * Checks the skin colour text and splices it into style sheets. isValid() is the gate:
 * paintAccentBars() runs it itself and leaves the labels alone on bad text, while hover() and
 * buttonStyleSheet() take the text unchecked, so their callers must have checked it. No state is
 * kept here.
 */
#include "SkinColor.h"

#include "PublicData.h"

#include <QLabel>
#include <QStringList>

bool SkinColor::isValid(const QString& colour)
{
    // Empty parts are kept by split(), so "1,2,3," also gives four parts and is refused below for
    // its empty last one.
    const QStringList parts = colour.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        // Digits only: the text goes into style sheets as it stands.
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        // Only one to three digits get this far, so toInt() cannot fail: "256" is refused, "007"
        // passes.
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

QString SkinColor::hover(const QString& colour)
{
    return PublicData::getPublicData()->getLighterColor(colour);
}

QString SkinColor::buttonStyleSheet(const QString& colour)
{
    return QStringLiteral("QPushButton{border-image: none;border-radius:5px;font: 14pt \"微软雅黑\";"
                          "color: rgb(255, 255, 255);background-color: rgba(%1);}"
                          "QPushButton:hover{background-color: rgba(%2);}")
        .arg(colour, hover(colour));
}

void SkinColor::paintAccentBars(std::initializer_list<QLabel*> bars, const QString& colour)
{
    if (!isValid(colour))
        return;
    const QString sheet = QStringLiteral("border-image: none;background-color: rgba(%1);").arg(colour);
    for (QLabel* bar : bars) {
        // The same sheet again would only polish the label anew.
        if (bar && bar->styleSheet() != sheet)
            bar->setStyleSheet(sheet);
    }
}
