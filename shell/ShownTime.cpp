/*
 * Turns dates and times into display text through two shared patterns; the longer is built from
 * the shorter, so their date parts cannot differ.
 */
#include "ShownTime.h"

#include <QDateTime>

const QString& ShownTime::dateFormat()
{
    static const QString format = QStringLiteral("yyyy年M月d日");
    return format;
}

const QString& ShownTime::dateTimeFormat()
{
    static const QString format = dateFormat() + QStringLiteral(" HH:mm:ss");
    return format;
}

QString ShownTime::date(const QDate& date)
{
    return date.isValid() ? date.toString(dateFormat()) : QString();
}

QString ShownTime::dateTime(const QDateTime& time)
{
    return time.isValid() ? time.toString(dateTimeFormat()) : QString();
}
