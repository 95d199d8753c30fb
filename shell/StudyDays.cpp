/*
 * Counts days between dates and builds the page's sentences from the counts. studySentence drops
 * the sign of its count, while countdownText prints it as it comes.
 */
#include "StudyDays.h"

#include "StoreClock.h"

#include <QStringList>

QDate StudyDays::today()
{
    return StoreClock::now().date();
}

int StudyDays::daysFrom(const QDate& today, const QString& date)
{
    if (date.isEmpty())
        return 0;
    const QStringList parts = date.split(QLatin1Char('-'));
    // Parts after the third are ignored, but a time behind the day, as in "2024-03-01 08:00",
    // makes the third part no number and gives 0.
    if (parts.size() < 3)
        return 0;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok, 10);
        if (!ok)
            return 0;
    }
    const QDate target(values[0], values[1], values[2]);
    if (!target.isValid() || !today.isValid())
        return 0;
    // From 2024-02-28 to "2024-03-01" this is 2, the leap day included; the other way round it is
    // -2.
    return int(today.daysTo(target));
}

QString StudyDays::studySentence(int days)
{
    const int magnitude = qAbs(days);
    if (magnitude == 0)
        return QStringLiteral("今天已经学习过了，真勤快!");
    if (magnitude == 1)
        return QStringLiteral("您昨天来学习过,继续保持哦!");
    return QStringLiteral("您已经[%1]天没来学习，今天要努力了！").arg(magnitude);
}

QString StudyDays::firstStudySentence()
{
    return QStringLiteral("开启您的学习之旅吧!");
}

QString StudyDays::countdownText(int days)
{
    return QStringLiteral("距离考试还有%1天").arg(days);
}

QString StudyDays::statisticsLine(int total, int done, int right, int wrong, int viewed)
{
    return QStringLiteral("总题数: %1\t已做题数: %2\t正确题数: %3\t错误题数: <font color=\"#FF0000\">%4</font> \t主观题: %5")
        .arg(total)
        .arg(done)
        .arg(right)
        .arg(wrong)
        .arg(viewed);
}
