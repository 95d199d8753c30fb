#include "JsonText.h"

#include <QLocale>

#include <cmath>

namespace JsonText {

QString numberText(double number)
{
    // JSON has no such number: a writer puts null in its place.
    if (!std::isfinite(number))
        return QString();
    // Whole numbers a qint64 holds, as ids and counts are written: every
    // digit, never an exponent. The bounds are -2^63 and 2^63, both exact
    // as doubles, so the cast is defined.
    if (number == std::trunc(number) && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
        return QString::number(static_cast<qint64>(number));
    // Anything else the shortest text that reads back as the same number,
    // as Qt's JSON writer puts it ("0.1", "1e+19").
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QString textOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

int integerOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toInt();
    if (value.isString()) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    return 0;
}

} // namespace JsonText
