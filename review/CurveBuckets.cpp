/*
 * Sorts answered questions into the time buckets of a chart. fill() starts from the zeroed list
 * that emptyBuckets() builds for a range, turns the first answer time of each group into a label
 * through keyOf(), and counts the question in the bucket with that label; totals() then sums a
 * finished list. Keys and labels must be spelled alike, so both use twoDigits() or the same
 * Chinese day names. No state is kept between calls.
 */
#include "CurveBuckets.h"

#include "MainQuestion.h"
#include "SubQuestion.h"

#include <QHash>
#include <QStringList>

namespace {

QString twoDigits(int n)
{
    return n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n);
}

} // namespace

int CurveBuckets::daysSince(const QDateTime& answered, const QDate& today)
{
    // Only the dates count, not the time of day: from 23:59 yesterday to 00:01 today is 1 day.
    return int(answered.date().daysTo(today));
}

bool CurveBuckets::inRange(int range, const QDateTime& answered, const QDate& today)
{
    if (range == 3)
        return true;
    if (!answered.isValid())
        return false;
    const int days = daysSince(answered, today);
    switch (range) {
    case 0:
        return days == 0;
    case 1:
        // The limit is inclusive: 7 days old is in, 8 days old is out.
        return days <= 7;
    case 2:
        return days <= 30;
    default:
        return false;
    }
}

QString CurveBuckets::dayName(const QDate& date)
{
    static const char* const names[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    // Qt numbers the days from 1 for Monday to 7 for Sunday and gives 0 for an invalid date, hence
    // the range check and the index day - 1.
    const int day = date.dayOfWeek();
    return day >= 1 && day <= 7 ? QString::fromUtf8(names[day - 1]) : QString();
}

QString CurveBuckets::keyOf(int range, const QDateTime& answered)
{
    if (!answered.isValid())
        return QString();
    switch (range) {
    case 0:
        return twoDigits(answered.time().hour());
    case 1:
        return dayName(answered.date());
    case 2:
        return twoDigits(answered.date().day());
    case 3:
        return twoDigits(answered.date().month());
    default:
        return QString();
    }
}

QList<CurveBucket> CurveBuckets::emptyBuckets(int range)
{
    QStringList labels;
    switch (range) {
    case 0:
        for (int hour = 0; hour < 24; ++hour)
            labels << twoDigits(hour);
        break;
    case 1:
        // The week starts on Sunday here but on Monday in dayName(). That does no harm, because
        // fill() matches by label and not by position.
        labels << QStringLiteral("周日") << QStringLiteral("周一") << QStringLiteral("周二") << QStringLiteral("周三")
               << QStringLiteral("周四") << QStringLiteral("周五") << QStringLiteral("周六");
        break;
    case 2:
        for (int day = 1; day <= 31; ++day)
            labels << twoDigits(day);
        break;
    case 3:
        for (int month = 1; month <= 12; ++month)
            labels << twoDigits(month);
        break;
    default:
        return {};
    }
    QList<CurveBucket> buckets;
    buckets.reserve(labels.size() + 2);
    // The leading marker moves the labels up by one: hour "00" is at index 1 and hour "23" at 24.
    buckets.append(CurveBucket{QStringLiteral("-")});
    for (const QString& label : qAsConst(labels))
        buckets.append(CurveBucket{label});
    buckets.append(CurveBucket{QStringLiteral("-")});
    return buckets;
}

int CurveBuckets::slotCount(int range)
{
    // Taken from the real list so that it agrees with what fill() returns: 24 hours and two
    // markers make 26.
    return range >= 0 && range <= 3 ? emptyBuckets(range).size() : 0;
}

int CurveBuckets::scaleMaximum(int range)
{
    switch (range) {
    case 0:
        return 100;
    case 1:
        return 500;
    case 2:
        return 2000;
    case 3:
        return 8000;
    default:
        return 200;
    }
}

QList<CurveBucket> CurveBuckets::fill(int range, const QList<MainQuestion*>& groups)
{
    QList<CurveBucket> buckets = emptyBuckets(range);
    if (buckets.isEmpty())
        return buckets;
    // Labels are unique and the end markers never match a key.
    QHash<QString, int> position;
    for (int i = 1; i + 1 < buckets.size(); ++i)
        position.insert(buckets.at(i).label, i);
    for (const MainQuestion* group : groups) {
        if (!group || group->subQuestions.isEmpty())
            continue;
        const SubQuestion* question = group->subQuestions.first();
        const auto it = position.constFind(keyOf(range, question->userTime));
        // An unreadable time gives an empty key, which equals no label, so the question is left
        // out.
        if (it == position.constEnd())
            continue;
        CurveBucket& bucket = buckets[it.value()];
        // A question with another status adds to the total alone, so total can exceed right plus
        // wrong.
        if (question->userStatus == 2)
            ++bucket.wrong;
        else if (question->userStatus == 3)
            ++bucket.right;
        ++bucket.total;
    }
    return buckets;
}

QString CurveBuckets::totals(const QList<CurveBucket>& buckets)
{
    int total = 0, right = 0, wrong = 0;
    for (const CurveBucket& bucket : buckets) {
        total += bucket.total;
        right += bucket.right;
        wrong += bucket.wrong;
    }
    return QStringLiteral("%1,%2,%3").arg(total).arg(right).arg(wrong);
}
