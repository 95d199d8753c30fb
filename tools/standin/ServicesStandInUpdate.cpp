/*
 * Offers a demonstration database version just above the installed one: the version route
 * announces it and a signed package stands behind it.
 */
#include "ServicesStandIn.h"

#include "RequestPaths.h"
#include "ZipFixture.h"

void ServicesStandIn::offerDatabaseUpdate()
{
    const QString installed = programSetting(QStringLiteral("Version/DATABASE"));
    // A missing version counts as 1.0, so 1.001 is offered; an installed 1.002 gives 1.003.
    const QString next = QString::number((installed.isEmpty() ? 1.0 : installed.toDouble()) + 0.001, 'f', 3);
    ZipFixture package;
    package.addFile(QStringLiteral("update-notes.txt"),
                    QStringLiteral("数据包 %1：本机服务替身发布的演示更新。\n").arg(next).toUtf8());
    m_server.route("GET", QLatin1String(RequestPaths::kDatabaseVersion), HttpStandIn::Reply::ok(next.toLatin1()));
    addSignedPackage(RequestPaths::databasePackage(next), "database", next, package.bytes(), 4000);
}
