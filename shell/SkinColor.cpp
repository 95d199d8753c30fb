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
