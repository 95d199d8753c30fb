/*
 * Builds the Chinese texts of question practice from plain values: the closing chapter report, the
 * last practice time, which is left to ShownTime, and the total label.
 */
#include "PracticeTexts.h"

#include "ShownTime.h"

#include <QDateTime>

QString PracticeTexts::chapterReport(int mode, const QString& chapter, int total, int right, int answered)
{
    const QString totalText = QString::number(total);
    const QString rightText = QString::number(right);
    const QString wrongText = QString::number(answered - right);
    const QString openText = QString::number(total - answered);
    // One pass of arg(): a chapter name holding "%2" stays as it is.
    if (mode == 1) {
        return QStringLiteral("这是【%1】最后一章了，您真棒!\n 总题数:%2 正确:%3 错误:%4 未答:%5")
            .arg(chapter, totalText, rightText, wrongText, openText);
    }
    return QStringLiteral("这是最后一页了，您真棒!\n 总题数:%1 正确:%2 错误:%3 未答:%4")
        .arg(totalText, rightText, wrongText, openText);
}

QString PracticeTexts::lastPractice(const QDateTime& time)
{
    return ShownTime::dateTime(time);
}

QString PracticeTexts::totalLabel(const QString& total)
{
    return QStringLiteral("总题数:%1").arg(total);
}
