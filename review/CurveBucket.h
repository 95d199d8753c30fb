#pragma once

#include <QString>

// One point of the recent-learning chart: the questions answered in one
// hour, weekday, day of month or month.
struct CurveBucket
{
    QString label;
    int wrong = 0;
    int right = 0;
    int total = 0;
};
