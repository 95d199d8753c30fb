#pragma once

#include <QJsonValue>
#include <QString>

// Values of the servers' JSON read leniently, as peers write them: a
// number where a text is expected, or the other way round.
namespace JsonText {

// A number as text: whole numbers within qint64 with every digit, others
// as the shortest text that reads back the same, non-finite ones empty.
QString numberText(double number);
// Strings as they are, numbers as numberText, booleans as "true"/"false",
// anything else empty.
QString textOf(const QJsonValue& value);
// A number, or a text that holds an integer; 0 otherwise.
int integerOf(const QJsonValue& value);

} // namespace JsonText
