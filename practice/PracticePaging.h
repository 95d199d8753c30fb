#pragma once

#include <QString>

// Page arithmetic of the chapter practice page. Numbers are 1-based
// positions of questions in their section; starts are 0-based indexes.
class PracticePaging
{
public:
    static constexpr int kMinPageSize = 1;
    static constexpr int kMaxPageSize = 100;

    struct Range
    {
        int start = 0;
        int count = 0;
    };

    // Where the first page of a section begins: the question whose number
    // equals the answered count (the first one when none is answered).
    static int startIndex(int answered);

    // Next page after the last number built; false when the section is done
    // and the chapter report is due.
    static bool nextPage(int lastNumber, int total, int pageSize, Range* range);

    // The page before the first number shown; false on the first page.
    static bool previousPage(int firstNumber, int pageSize, Range* range);

    // The page size typed in the box: a whole number from 1 to 100, else
    // `fallback`.
    static int pageSize(const QString& text, int fallback);
    static bool isPageSize(int value);

    static QString nextButtonText(int pageSize);
    static QString previousButtonText(int pageSize);
};
