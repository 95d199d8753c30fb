/*
 * Turns the 1-based question numbers on show into 0-based ranges, and reads page sizes from text.
 * With no page to turn to, the range stays untouched.
 */
#include "PracticePaging.h"

#include <algorithm>

int PracticePaging::startIndex(int answered)
{
    return std::max(answered - 1, 0);
}

bool PracticePaging::nextPage(int lastNumber, int total, int pageSize, Range* range)
{
    if (lastNumber >= total)
        return false;
    // The last number is the 0-based index of the question after it.
    range->start = lastNumber;
    // The count may reach past the total: last number 20 of 25 with size 10 still gives 10.
    range->count = pageSize;
    return true;
}

bool PracticePaging::previousPage(int firstNumber, int pageSize, Range* range)
{
    if (firstNumber <= 1)
        return false;
    range->start = std::max(firstNumber - 1 - pageSize, 0);
    // A short first page stops before the current one: first number 4 with size 10 gives start 0,
    // count 3.
    range->count = std::min(pageSize, firstNumber - 1);
    return true;
}

bool PracticePaging::isPageSize(int value)
{
    return value >= kMinPageSize && value <= kMaxPageSize;
}

int PracticePaging::pageSize(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok && isPageSize(value) ? value : fallback;
}

QString PracticePaging::nextButtonText(int pageSize)
{
    return pageSize < 2 ? QStringLiteral("下一题") : QStringLiteral("下一页");
}

QString PracticePaging::previousButtonText(int pageSize)
{
    return pageSize < 2 ? QStringLiteral("上一题") : QStringLiteral("上一页");
}
