/*
 * Normalises a configured base URL and turns whatever fails the checks into an empty string.
 */
#include "ServerBaseUrl.h"

#include <QUrl>

QString ServerBaseUrl::checked(const QString& value)
{
    QString text = value.trimmed();
    // "/" alone shrinks to nothing and is rejected just below.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    if (text.isEmpty())
        return QString();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return QString();
    // The trimmed text itself is returned, not QUrl's rendering of it.
    return text;
}
