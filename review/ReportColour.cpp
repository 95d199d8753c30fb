/*
 * Converts between colour text and QColor, with SkinColor::isValid() deciding what counts as a
 * colour.
 */
#include "ReportColour.h"

#include "SkinColor.h"

#include <QStringList>

QColor ReportColour::parse(const QString& text)
{
    // The one check every colour setting goes through.
    if (!SkinColor::isValid(text))
        return QColor();
    // Reading parts 0 to 3 relies on the check above having passed; at() does not tolerate a
    // missing part.
    const QStringList parts = text.split(QLatin1Char(','));
    return QColor(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).toInt());
}

QString ReportColour::text(const QColor& colour)
{
    return QStringLiteral("%1,%2,%3,%4").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha());
}

QString ReportColour::checked(const QString& text)
{
    return SkinColor::isValid(text) ? text : QString();
}
