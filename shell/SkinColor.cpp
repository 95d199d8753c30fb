#include "SkinColor.h"

#include "PublicData.h"

#include <QStringList>

bool SkinColor::isValid(const QString& colour)
{
    const QStringList parts = colour.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        part.toInt(&ok);
        if (!ok)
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
                          "color: rgb(255, 255, 255);background-color: rgb(%1);}"
                          "QPushButton:hover{background-color: rgb(%2);}")
        .arg(colour, hover(colour));
}
