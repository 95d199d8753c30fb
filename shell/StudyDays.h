#pragma once

#include <QDate>
#include <QString>

// The home page's day arithmetic and texts, apart from the page so that
// they can be checked without a window. "Today" is the store clock's date,
// the day answers are stored and reviewed on.
class StudyDays
{
public:
    static QDate today();

    // Whole days from `today` to a "yyyy-MM-dd" text: positive for a later
    // date, negative for an earlier one; 0 for an empty text or one whose
    // parts do not make a date.
    static int daysFrom(const QDate& today, const QString& date);

    // The sentence on the last day of study, `days` ago (either sign).
    static QString studySentence(int days);
    static QString firstStudySentence();
    static QString countdownText(int days);
    // The rich-text statistics line, the wrong count in red.
    static QString statisticsLine(int total, int done, int right, int wrong, int viewed);
};
