/*
 * Both openUrl() overloads pass through isAllowed() before anything reaches the desktop.
 */
#include "SystemBrowser.h"

#include <QDesktopServices>

bool SystemBrowser::isAllowed(const QUrl& url)
{
    // An address typed without a scheme parses as a path with no host, so it is refused.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool SystemBrowser::openUrl(const QUrl& url)
{
    if (!isAllowed(url))
        return false;
    return QDesktopServices::openUrl(url);
}

bool SystemBrowser::openUrl(const QString& address)
{
    return openUrl(QUrl(address.trimmed()));
}
