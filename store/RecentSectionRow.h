#pragma once

#include <QDateTime>
#include <QString>

// A recently practised section as selectRecentCate() reads it: one row per
// section (tCate) that holds an answered question, the latest first.
struct RecentSectionRow
{
    QDateTime time;    // the section's latest answer, to the second
    int cateId = 0;    // the section
    QString cateName;  // its name
    int queId = 0;     // the question answered last in it
    int faId = 0;      // the chapter the section belongs to
};
