#pragma once

#include "CurveBucket.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class MainQuestion;

// The arithmetic of the recent-learning page: which ranges an answer time
// belongs to and which chart bucket it counts in. Ranges: 0 today, 1 within
// a week, 2 within a month, 3 all. Day names are Chinese whatever the
// system locale, so that week keys match the week labels.
class CurveBuckets
{
public:
    // Days from the answer's date to `today`; negative for a later date.
    static int daysSince(const QDateTime& answered, const QDate& today);
    // Whether an answer `days` old belongs to `range` (3 takes every answer,
    // an unreadable time only that one).
    static bool inRange(int range, const QDateTime& answered, const QDate& today);

    // "周日" .. "周六".
    static QString dayName(const QDate& date);
    // The bucket label an answer time counts under in `range`; empty for an
    // unreadable time or a range outside 0 to 3.
    static QString keyOf(int range, const QDateTime& answered);

    // The range's buckets, each at 0: "-", the labels, "-".
    static QList<CurveBucket> emptyBuckets(int range);
    // Positions on the x axis: 26, 9, 33, 14; 0 for another range.
    static int slotCount(int range);
    // Top of the y scale: 100, 500, 2000, 8000; 200 for another range.
    static int scaleMaximum(int range);

    // The range's buckets filled from the first question of each group.
    static QList<CurveBucket> fill(int range, const QList<MainQuestion*>& groups);
    // "total,right,wrong" over all buckets.
    static QString totals(const QList<CurveBucket>& buckets);
};
