/*
 * Turns question groups into lists of text lines, counting results on the way, and formats the
 * summaries that go with them. The listing functions share typeLine(), and the caller keeps the
 * position and the counts, so several calls can continue one report. The lines are meant as plain
 * text, whereas most summaries carry font markup for their red figures.
 */
#include "ReportLines.h"

#include "MainQuestion.h"
#include "PaperPart.h"
#include "QuestionOption.h"
#include "QuestionTextRendering.h"
#include "QuestionType.h"
#include "SubQuestion.h"

namespace {

// This is markup, so text put into it from outside has to be escaped first, as storedSummary()
// does.
const QString kRed = QStringLiteral("<font color=\"#FF0000\">%1</font>");

} // namespace

QString ReportLines::optionText(const QuestionOption* option)
{
    // As the practice page writes an option: "A.2倍".
    return fullWidth(QStringLiteral("%1.%2").arg(option->optName, option->optText));
}

// Works on its own copy of the text: "a<b" becomes "a＜b" and the caller's string is untouched.
QString ReportLines::fullWidth(QString text)
{
    text.replace(QLatin1Char('<'), QChar(0xFF1C));
    text.replace(QLatin1Char('>'), QChar(0xFF1E));
    return text;
}

// Groups of types 1, 1, 2 get a type line before the first and the third. The last type is updated
// even when the group has no type object and nothing is written, so the next group of a known,
// different type still gets its line.
void ReportLines::typeLine(const MainQuestion* group, int& lastType, const QString& indent, QStringList& lines)
{
    const int typeId = group->queType ? group->queType->queTypeId : group->queTypeId;
    if (typeId != lastType && group->queType)
        lines << indent + group->queType->memo;
    lastType = typeId;
}

QStringList ReportLines::examReport(const QList<PaperPart*>& parts, Position& position, Counts& counts)
{
    QStringList lines;
    for (const PaperPart* part : parts) {
        if (!part)
            continue;
        // Counts the questions written, so a skipped group leaves no gap in the numbers.
        int number = 1;
        for (const MainQuestion* group : part->groups) {
            if (!group || group->subQuestions.isEmpty() || !group->subQuestions.first())
                continue;
            typeLine(group, position.lastType, QString(), lines);
            // Neighbouring groups with the same id share one public text, written only before the
            // first of them. The id is kept in the caller's position, so this also holds across
            // parts and calls.
            if (group->groupId != position.lastGroup) {
                lines << QStringLiteral("\n") + fullWidth(group->publicQueText);
                position.lastGroup = group->groupId;
            }
            const SubQuestion* question = group->subQuestions.first();
            // Status 3 is right and 2 is wrong; any other value counts as not done, so the three
            // counts add up to the questions written.
            if (question->userStatus == 3)
                ++counts.right;
            else if (question->userStatus == 2)
                ++counts.wrong;
            else
                ++counts.notDone;
            lines << QStringLiteral("\t(%1) %2").arg(number).arg(fullWidth(question->queText));
            for (const QuestionOption* option : question->options)
                lines << QStringLiteral("\t\t%1\n").arg(optionText(option));
            lines << QStringLiteral("\t\t正确答案：%1 您的答案：%2\n").arg(question->answer, question->userAnswer);
            ++number;
        }
    }
    return lines;
}

// Unlike examReport(), the number is never reset within a call, and counts.notDone is left as the
// caller passed it.
QStringList ReportLines::earlierExamReport(const QList<MainQuestion*>& groups, Position& position, Counts& counts)
{
    QStringList lines;
    int number = 1;
    for (const MainQuestion* group : groups) {
        if (!group || group->subQuestions.isEmpty() || !group->subQuestions.first())
            continue;
        typeLine(group, position.lastType, QString(), lines);
        if (group->groupId != position.lastGroup) {
            lines << fullWidth(group->publicQueText);
            position.lastGroup = group->groupId;
        }
        const SubQuestion* question = group->subQuestions.first();
        if (question->userStatus == 3)
            ++counts.right;
        else
            ++counts.wrong;
        lines << QStringLiteral("\t(%1) %2").arg(number).arg(fullWidth(question->queText));
        for (const QuestionOption* option : question->options)
            lines << QStringLiteral("\t\t") + optionText(option);
        lines << fullWidth(QStringLiteral("\t\t正确答案：%1 您的答案：%2\n").arg(question->answer, question->userAnswer));
        ++number;
    }
    return lines;
}

// Writes the public text for every group without comparing ids, so only the type carries over
// between calls. A null group adds no lines and leaves the last type and the question count alone.
QStringList ReportLines::quickGroup(const MainQuestion* group, int& lastType, int& questions)
{
    QStringList lines;
    if (!group)
        return lines;
    const QString indent = QStringLiteral("    ");
    typeLine(group, lastType, indent, lines);
    lines << indent + fullWidth(group->publicQueText);
    int number = 1;
    for (const SubQuestion* question : group->subQuestions) {
        if (!question)
            continue;
        lines << QStringLiteral("\t(%1) %2 \n").arg(number).arg(question->queText);
        ++questions;
        for (const QuestionOption* option : question->options)
            lines << QStringLiteral("\t\t%1\n").arg(optionText(option));
        lines << QStringLiteral("\t\t正确答案:%1 \n").arg(fullWidth(question->answer));
        // The explanation line is left out when there is none, while the answer line is written
        // even for an empty answer.
        if (!question->prompt.isEmpty())
            lines << QStringLiteral("\t\t解析: %1 \n").arg(fullWidth(question->prompt));
        ++number;
    }
    return lines;
}

bool ReportLines::holdsImage(const MainQuestion* group)
{
    if (!group)
        return false;
    // A text holds an image exactly when removing the image tags changes it, so this test follows
    // whatever removeImageTags() recognises.
    auto has = [](const QString& text) { return !text.isEmpty() && QuestionTextRendering::removeImageTags(text) != text; };
    if (has(group->publicQueText))
        return true;
    for (const SubQuestion* question : group->subQuestions) {
        if (!question)
            continue;
        if (has(question->queText) || has(question->answer) || has(question->prompt))
            return true;
        for (const QuestionOption* option : question->options) {
            if (has(option->optName) || has(option->optText))
                return true;
        }
    }
    return false;
}

QString ReportLines::countsText(int total, int right, int notDone)
{
    // storedSummary() splits this form again, so the order and the slashes must stay the same in
    // both: 50 questions, 30 right and 5 not done give "50/30/5".
    return QStringLiteral("%1/%2/%3").arg(total).arg(right).arg(notDone);
}

QString ReportLines::examSummary(const Counts& counts)
{
    return QStringLiteral("\t总题：%1题  正确：%2题  错误：%3题 未做:%4题  ")
        .arg(counts.total())
        .arg(counts.right)
        .arg(kRed.arg(counts.wrong))
        .arg(kRed.arg(counts.notDone));
}

QString ReportLines::earlierExamSummary(int total, int right)
{
    // There is no figure for questions not done here, so everything not right is wrong: 10 in
    // total and 7 right show 3 wrong.
    return QStringLiteral("\t 总题：%1题  正确：%2题  错误：%3题  ").arg(total).arg(right).arg(kRed.arg(total - right));
}

QString ReportLines::storedSummary(const QString& counts)
{
    const QStringList parts = counts.split(QLatin1Char('/'));
    // value() gives an empty text for a missing part, which counts as 0 below. "50/30/5" gives 50
    // - 30 - 5 = 15 wrong; "50/30" gives 20 wrong and a blank for not done.
    const QString total = parts.value(0);
    const QString right = parts.value(1);
    const QString notDone = parts.value(2);
    const int wrong = total.toInt() - right.toInt() - notDone.toInt();
    // The stored parts are shown as text rather than as parsed numbers, so they are escaped before
    // they join the font markup.
    return QStringLiteral("总题：%1  正确：%2  错误：%3 未做:%4")
        .arg(total.toHtmlEscaped(), right.toHtmlEscaped(), kRed.arg(wrong), kRed.arg(notDone.toHtmlEscaped()));
}

QString ReportLines::quickSummary(int total)
{
    return QStringLiteral("\t总题：%1题  ").arg(total);
}
