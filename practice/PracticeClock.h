#pragma once

#include <QString>

// Time spent on a practice page, counted in whole seconds by the page's
// one-second timer.
class PracticeClock
{
public:
    void tick();

    int hours() const { return m_hours; }
    int minutes() const { return m_minutes; }
    int seconds() const { return m_seconds; }

    // "计时:hh:mm:ss", each part padded to two digits below 10.
    QString text() const;
    static QString text(int hours, int minutes, int seconds);

private:
    int m_seconds = 0;
    int m_minutes = 0;
    int m_hours = 0;
};
