#pragma once

#include <QString>
#include <QUrl>

// Opens web pages in the user's browser. Only http and https addresses are
// handed on: a Config.ini value must not be able to start a local program
// or open a local file.
class SystemBrowser
{
public:
    static bool isAllowed(const QUrl& url);
    // False when the address is refused or no browser took it.
    static bool openUrl(const QUrl& url);
    static bool openUrl(const QString& address);
};
