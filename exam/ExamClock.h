#pragma once

#include <QString>

// The countdown of an exam paper and its label text: 5400 seconds for a
// dialogue paper of kind 2, 7200 for every other paper. The window ticks it
// once a second.
class ExamClock
{
public:
    explicit ExamClock(int talkExamKind = 0);

    static int examSeconds(int talkExamKind);

    // One second passed; true when this tick used up the time.
    bool tick();

    int totalSeconds() const;
    int elapsedSeconds() const;
    int remainingSeconds() const;
    // "考试时间：02:00:00      已用时间：00:00:01"
    QString text() const;
    // What a screen reader is told: the used time by the minute, so that
    // the name does not change (and is not sent) every second.
    // "考试时间：02:00:00，已用时间：5分钟"
    QString spokenText() const;

    // A span of seconds as "hh:mm:ss" ("01:00:00" after an hour).
    static QString timeText(int seconds);

    // The label's text before a paper is ready.
    static QString placeholderText();

    // Whether the windows tick their clocks once a second by themselves;
    // off, a test ticks them by hand and no second of its own slips in.
    static bool windowsTick();
    static void setWindowsTick(bool on);

private:
    int m_total;
    int m_elapsed = 0;
};
