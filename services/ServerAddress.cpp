/*
 * Cuts the typed text by hand into scheme, host, port and tail, checks the pieces in turn, and
 * rebuilds a base address from them instead of returning what was typed. QUrl judges the host
 * alone, so its tolerance for odd input never decides what passes. Each refusal goes through one
 * helper, which makes the empty string the sign of failure.
 */
#include "ServerAddress.h"

#include "ServerBaseUrl.h"

#include <QUrl>

namespace {

QString refuse(QString* problem, const QString& why)
{
    if (problem)
        *problem = why;
    return QString();
}

} // namespace

QString ServerAddress::checked(const QString& text, QString* problem)
{
    // Cleared on entry, so that a sentence left from an earlier refusal does not survive a
    // success.
    if (problem)
        problem->clear();
    const QString address = text.trimmed();
    if (address.isEmpty())
        return refuse(problem, QStringLiteral("请输入服务器地址，例如 https://school.example:8765"));
    for (const QChar c : address) {
        if (c.isSpace())
            return refuse(problem, QStringLiteral("地址中不能有空格"));
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return refuse(problem, QStringLiteral("地址中有不可见的控制字符"));
    }
    const int schemeEnd = address.indexOf(QStringLiteral("://"));
    if (schemeEnd <= 0)
        return refuse(problem, QStringLiteral("地址须以 http:// 或 https:// 开头"));
    const QString scheme = address.left(schemeEnd).toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return refuse(problem, QStringLiteral("只支持 http 和 https 地址"));

    QString rest = address.mid(schemeEnd + 3);
    int authorityEnd = rest.size();
    // The earliest of the three ends the authority: in "host?x/y" the "/" is at 6 and the "?" at
    // 4, so it ends at 4.
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const int at = rest.indexOf(stop);
        if (at >= 0 && at < authorityEnd)
            authorityEnd = at;
    }
    const QString authority = rest.left(authorityEnd);
    const QString tail = rest.mid(authorityEnd);
    if (!tail.isEmpty() && tail != QLatin1String("/"))
        return refuse(problem, QStringLiteral("地址只写服务器和端口，不带路径或参数，例如 https://school.example:8765"));
    if (authority.contains(QLatin1Char('@')))
        return refuse(problem, QStringLiteral("地址中不能有用户名或密码"));

    // The host, and the port after the last ":" outside an IPv6 literal.
    QString host = authority;
    QString port;
    const int bracket = authority.lastIndexOf(QLatin1Char(']'));
    const int colon = authority.lastIndexOf(QLatin1Char(':'));
    // Colons inside brackets belong to the address: "[::1]" has its last colon before the "]" and
    // so no port, while "[::1]:8080" gives 8080.
    if (colon > bracket) {
        host = authority.left(colon);
        port = authority.mid(colon + 1);
        if (port.isEmpty())
            return refuse(problem, QStringLiteral("冒号后缺少端口号"));
        bool digits = true;
        for (const QChar c : port)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // The digit test comes first because toInt would also take a sign, as in "+80".
        if (!digits || port.size() > 5 || port.toInt() < 1 || port.toInt() > 65535)
            return refuse(problem, QStringLiteral("端口须是 1 到 65535 之间的数字"));
        // Drops leading zeros: "0080" becomes "80".
        port = QString::number(port.toInt());
    }
    if (host.isEmpty())
        return refuse(problem, QStringLiteral("地址中缺少服务器名"));

    QUrl url;
    url.setScheme(scheme);
    url.setHost(host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return refuse(problem, QStringLiteral("服务器名“%1”不是有效的主机名或 IP 地址").arg(host));
    QString result = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
    // QUrl hands back an IPv6 host without its brackets; they are needed again to keep its colons
    // apart from the port's.
    if (url.host().contains(QLatin1Char(':')))
        result = scheme + QStringLiteral("://[") + url.host(QUrl::FullyEncoded) + QLatin1Char(']');
    if (!port.isEmpty())
        result += QLatin1Char(':') + port;
    // What the services themselves accept, so that a saved address is used.
    if (ServerBaseUrl::checked(result) != result)
        return refuse(problem, QStringLiteral("无法使用这个地址"));
    return result;
}
