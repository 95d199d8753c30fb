#include "ServicesStandIn.h"

#include "ZipFixture.h"

void ServicesStandIn::offerDatabaseUpdate()
{
    const QString installed = programSetting(QStringLiteral("Version/DATABASE"));
    const QString next = QString::number((installed.isEmpty() ? 1.0 : installed.toDouble()) + 0.001, 'f', 3);
    ZipFixture package;
    package.addFile(QStringLiteral("update-notes.txt"),
                    QStringLiteral("数据包 %1：本机服务替身发布的演示更新。\n").arg(next).toUtf8());
    m_server.route("GET", QStringLiteral("/client/verDll.php"), HttpStandIn::Reply::ok(next.toLatin1()));
    addSignedPackage(QStringLiteral("/client/dll/v%1.zip").arg(next), "database", next, package.bytes(), 4000);
}
