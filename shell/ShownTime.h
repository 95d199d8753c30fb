#pragma once

#include <QString>

class QDate;
class QDateTime;

// Dates and times as the user reads them, in Chinese: "2026年12月4日 09:05:07".
// Stored and logged times keep their own formats.
class ShownTime
{
public:
    static const QString& dateFormat();      // "yyyy年M月d日"
    static const QString& dateTimeFormat();  // "yyyy年M月d日 HH:mm:ss"
    // An empty text for an invalid value.
    static QString date(const QDate& date);
    static QString dateTime(const QDateTime& time);
};
