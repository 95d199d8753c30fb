#pragma once

#include <QString>

// The edition's web pages the window links to: the online courses
// ("OnLineCurriculum") and the exam information ("OnLineInformation"), on
// the maker's site or, for the partner edition (logo type 1), on the
// partner's.
class EditionWebPages
{
public:
    // Empty when no site address is set or the page word is unknown.
    static QString address(const QString& page, int logoType);
    // Opens the page in the browser, or tells the user in the skin colour
    // why it cannot.
    static bool open(const QString& page, int logoType, const QString& skinColor);
};
