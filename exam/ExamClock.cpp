/*
 * Counts seconds up towards a total fixed at construction and formats both for the label. The
 * caller supplies the seconds through tick, while the g_windowsTick switch is shared by all clocks
 * and does not affect tick itself.
 */
#include "ExamClock.h"

namespace {
bool g_windowsTick = true;
}

QString ExamClock::timeText(int seconds)
{
    const int hours = seconds / 3600;
    // 3725 seconds are 62 whole minutes, 62 % 60 is 2, and the text is 01:02:05.
    const int minutes = seconds / 60 % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

ExamClock::ExamClock(int talkExamKind)
    : m_total(examSeconds(talkExamKind))
{
}

int ExamClock::examSeconds(int talkExamKind)
{
    return talkExamKind == 2 ? 5400 : 7200;
}

bool ExamClock::tick()
{
    ++m_elapsed;
    // Equality makes this true on one tick alone; further ticks return false and remainingSeconds
    // turns negative.
    return m_elapsed == m_total;
}

int ExamClock::totalSeconds() const
{
    return m_total;
}

int ExamClock::elapsedSeconds() const
{
    return m_elapsed;
}

int ExamClock::remainingSeconds() const
{
    return m_total - m_elapsed;
}

QString ExamClock::text() const
{
    return QStringLiteral("考试时间：%1      已用时间：%2").arg(timeText(m_total), timeText(m_elapsed));
}

QString ExamClock::spokenText() const
{
    return QStringLiteral("考试时间：%1，已用时间：%2分钟").arg(timeText(m_total)).arg(m_elapsed / 60);
}

QString ExamClock::placeholderText()
{
    return QStringLiteral("考试时间：2：00:00      已用时间：2:03:04");
}

bool ExamClock::windowsTick()
{
    return g_windowsTick;
}

void ExamClock::setWindowsTick(bool on)
{
    g_windowsTick = on;
}
