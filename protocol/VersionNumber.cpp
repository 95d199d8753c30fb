#include "VersionNumber.h"

#include <QRegularExpression>

#include <cmath>

namespace VersionNumber {

float toNumber(const QString& text)
{
    const float value = text.toFloat();
    return std::isfinite(value) ? value : 0.0f;
}

float threeDecimals(float value)
{
    return QString::number(value, 'f', 3).toFloat();
}

bool isAbove(const QString& server, const QString& local)
{
    return threeDecimals(toNumber(server)) > threeDecimals(toNumber(local));
}

bool isCanonical(const QString& text)
{
    // Below 100 the updater's single-precision steps give exactly these
    // texts; anything else would name a package it never asks for.
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,2}\\.[0-9]{3}$"));
    return form.match(text).hasMatch() && toNumber(text) > 0.0f
        && QString::number(toNumber(text), 'f', 3) == text;
}

QString next(const QString& text)
{
    return QString::number(float(double(toNumber(text)) + 0.001), 'f', 3);
}

} // namespace VersionNumber
