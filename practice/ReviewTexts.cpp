/*
 * Builds the wording of a review sitting from counts and dates passed in, without reading a clock
 * or a store. summary collects its sentences in a list, each under its own condition, and uses
 * daysAhead for the next due date.
 */
#include "ReviewTexts.h"

#include "ShownTime.h"

#include <QStringList>

QString ReviewTexts::title()
{
    return QStringLiteral("今日复习");
}

QString ReviewTexts::backButton()
{
    return QStringLiteral("返回首页");
}

QString ReviewTexts::daysAhead(const QDate& day, const QDate& today)
{
    const qint64 days = today.daysTo(day);
    if (days == 1)
        return QStringLiteral("明天");
    if (days == 2)
        return QStringLiteral("后天");
    // The wording only fits days after today; summary makes sure of that before it calls.
    return QStringLiteral("%1天后").arg(days);
}

QString ReviewTexts::summary(const ReviewSession::Summary& done, int stillDueToday, const QDate& nextDue,
                             const QDate& today)
{
    QStringList lines;
    // A sitting in which every question was skipped still gets the line with the counts, all zero.
    if (done.reviewed == 0 && done.passed == 0 && done.skipped == 0)
        lines << QStringLiteral("今天没有到期的复习题。");
    else
        lines << QStringLiteral("本次复习 %1 题，答对 %2 题，答错 %3 题。")
                     .arg(done.reviewed)
                     .arg(done.right)
                     .arg(done.reviewed - done.right);
    if (done.skipped > 0)
        lines << QStringLiteral("有 %1 题无法载入，已跳过。").arg(done.skipped);
    if (stillDueToday > 0)
        lines << QStringLiteral("今天还有 %1 题待复习。").arg(stillDueToday);
    // When questions are still due today and no later date is known, neither sentence is added.
    if (nextDue.isValid() && nextDue > today)
        lines << QStringLiteral("下次复习：%1（%2）").arg(ShownTime::date(nextDue), daysAhead(nextDue, today));
    else if (stillDueToday == 0)
        lines << QStringLiteral("复习计划里暂时没有以后到期的题目。");
    return lines.join(QLatin1Char('\n'));
}
