/*
 * Checks the words of a list command from left to right and stops at the first that does not fit,
 * keeping the options read before it.
 */
#include "ListOptions.h"

#include <QDateTime>

namespace {

// "2026-03-01" or "2026-03-01T08:00[:00]", read as UTC; invalid when neither.
QDateTime sinceTime(const QString& text)
{
    QDateTime time = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0), Qt::UTC);
    if (!time.isValid() && text.contains(QLatin1Char('T'))) {
        time = QDateTime::fromString(text, Qt::ISODate);
        if (time.isValid() && time.timeSpec() == Qt::LocalTime)
            time.setTimeSpec(Qt::UTC);
    }
    return time.toUTC();
}

} // namespace

bool ListOptions::parse(const QStringList& words, QString* error)
{
    // Cleared first, so false with an empty text means the words do not fit; only an unreadable
    // date leaves a reason.
    error->clear();
    if (words.value(1) != QLatin1String("list"))
        return false;
    bool sinceGiven = false;
    for (int i = 2; i < words.size(); ++i) {
        if (words.at(i) == QLatin1String("--json")) {
            json = true;
        } else if (words.at(i) == QLatin1String("--since") && i + 1 < words.size() && !sinceGiven) {
            sinceGiven = true;
            const QDateTime time = sinceTime(words.at(++i));
            if (!time.isValid()) {
                *error = QStringLiteral("--since 应为日期，如 2026-03-01 或 2026-03-01T08:00");
                return false;
            }
            // For example, 2026-03-01 is kept as 2026-03-01T00:00:00.000Z.
            since = time.toString(Qt::ISODateWithMs);
        } else {
            // A repeated --since, or one without a value, also ends here.
            return false;
        }
    }
    return true;
}
