/*
 * Starts from the struct's defaults and replaces each field only when its text converts to a
 * number, so one unreadable key leaves the others unaffected.
 */
#include "ReviewSettings.h"

#include "ConfigFile.h"

#include <QtGlobal>

ReviewSettings ReviewSettings::load()
{
    ReviewSettings settings;
    bool ok = false;

    const int enabled = ConfigFile::value(QStringLiteral("Review/Enabled")).trimmed().toInt(&ok);
    if (ok)
        settings.enabled = enabled != 0;

    const int limit = ConfigFile::value(QStringLiteral("Review/DailyLimit")).trimmed().toInt(&ok);
    // A limit of 0 becomes 1, and 20000 becomes 10000.
    if (ok)
        settings.dailyLimit = qBound(kMinimumLimit, limit, kMaximumLimit);

    const double retention = ConfigFile::value(QStringLiteral("Review/Retention")).trimmed().toDouble(&ok);
    if (ok && retention == retention) // NaN reads as a number
        settings.retention = qBound(kMinimumRetention, retention, kMaximumRetention);

    return settings;
}
