/*
 * Opens an address in the browser and turns the first step that fails into a message; an empty
 * message means success.
 */
#include "WebPageLink.h"

#include "MyMessageBox.h"
#include "SystemBrowser.h"

#include <QUrl>

QString WebPageLink::open(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("未设置网站地址，无法打开此链接。");
    const QUrl url(trimmed, QUrl::TolerantMode);
    if (!SystemBrowser::isAllowed(url))
        return QStringLiteral("网址“%1”无法打开：只能打开 http 或 https 网址。").arg(trimmed);
    if (!SystemBrowser::openUrl(url))
        return QStringLiteral("无法打开网页“%1”，请确认电脑上已安装网页浏览器。").arg(trimmed);
    return QString();
}

bool WebPageLink::openOrTell(const QString& address, const QString& skinColor)
{
    const QString problem = open(address);
    if (problem.isEmpty())
        return true;
    auto* box = new MyMessageBox(nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setButtonColor(skinColor);
    box->setMessage(problem);
    // show does not wait: false is returned while the box is still open, and the box deletes
    // itself when closed.
    box->show();
    return false;
}
