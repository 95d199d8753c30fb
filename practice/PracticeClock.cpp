/*
 * Counts elapsed time in separate hour, minute and second fields and formats them as a padded
 * label.
 */
#include "PracticeClock.h"

namespace {

QString twoDigits(int value)
{
    return value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

} // namespace

void PracticeClock::tick()
{
    // Each field carries at 60, so 0:59:59 becomes 1:00:00; hours have no upper limit.
    if (++m_seconds > 59) {
        m_seconds = 0;
        if (++m_minutes > 59) {
            m_minutes = 0;
            ++m_hours;
        }
    }
}

QString PracticeClock::text() const
{
    return text(m_hours, m_minutes, m_seconds);
}

QString PracticeClock::text(int hours, int minutes, int seconds)
{
    return QStringLiteral("计时:%1:%2:%3").arg(twoDigits(hours), twoDigits(minutes), twoDigits(seconds));
}
