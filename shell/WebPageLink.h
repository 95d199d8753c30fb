#pragma once

#include <QString>

// A link to a page of the maker's web site, opened in the user's browser.
// When it cannot be opened (no site address set, as in an offline
// installation; an address that is not http or https; no browser taking
// it) the user is told why instead of nothing happening.
class WebPageLink
{
public:
    // The message for `address`: empty when it opened.
    static QString open(const QString& address);
    // As open(), showing the message in a box with the skin colour.
    static bool openOrTell(const QString& address, const QString& skinColor);
};
