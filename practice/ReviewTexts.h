#pragma once

#include "ReviewSession.h"

#include <QDate>
#include <QString>

// Texts of today's review on the practice page, apart from the page so that
// they can be checked without a window.
class ReviewTexts
{
public:
    // The page title in review mode.
    static QString title();
    // "返回首页", the last button of a sitting.
    static QString backButton();

    // The summary after the last question: what was reviewed and right,
    // questions the bank no longer has, what is still due `today`, and when
    // the next ones fall due (`nextDue` after today; null when none).
    static QString summary(const ReviewSession::Summary& done, int stillDueToday, const QDate& nextDue,
                           const QDate& today);
    // "明天", "后天", "N天后" for a day after `today`.
    static QString daysAhead(const QDate& day, const QDate& today);
};
